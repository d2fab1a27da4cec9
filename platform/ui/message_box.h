// Message boxes, drawn as ordinary modal dialogs: a text, an optional icon and the buttons
// the type asks for. A test (or the headless host's script) may queue answers: a box shown
// while an answer is queued is drawn, then ends at once with that answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/window_api.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

namespace platform::ui {

// Answers for the next message boxes, used in order.
void PushMessageBoxAnswer(int answer);
void ClearMessageBoxAnswers();

// The answer for a box that finds no queued answer, from its type and text, for a program that runs
// with nobody to answer (a bounded headless run); such a box is drawn and ends at once.
// An empty function (the default) leaves the box to the user.
void SetMessageBoxFallback(std::function<int(UINT type, const std::wstring& text)> answer);

// Every message box shown since the last clear, with the answer it gave.
struct ShownMessageBox {
  std::wstring text;
  std::wstring caption;
  UINT type = 0;
  int answer = 0;
};
std::vector<ShownMessageBox> ShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace platform::ui
