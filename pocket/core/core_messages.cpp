#include "core_messages.h"

#include <atomic>

namespace {
std::atomic<CoreMessageHandler> gHandler{nullptr};
}

void SetCoreMessageHandler(CoreMessageHandler handler) { gHandler = handler; }

int CoreMessageBox(const CString& text, UINT type) {
  if (CoreMessageHandler handler = gHandler.load()) return handler(text, type);
  return (type & 0xF) == kMbYesNo ? kIdNo : kIdOk;
}

CString LinesNotReadText(const wchar_t* what, const CString& path, int count, int firstNumber,
                         const CString& firstLine, const CString& after) {
  // A long line would run out of the message box: its start tells which one it is.
  constexpr int kShownChars = 41;
  const CString shown = firstLine.GetLength() > kShownChars + 3 ? firstLine.Left(kShownChars) + L"..." : firstLine;
  CString text;
  text.Format(L"pocket*Sorvane could not read %d line%s of the %s\r\n\r\n'%s'\r\n\r\n%s line %d:\r\n%s\r\n\r\n%s",
              count, count == 1 ? L"" : L"s", what, path.GetString(), count == 1 ? L"It is" : L"The first is",
              firstNumber, shown.GetString(), after.GetString());
  return text;
}

void TellFilesNotSaved(BOOL settings, BOOL turnpoints) {
  if (!settings && !turnpoints) return;
  const wchar_t* what = settings && turnpoints ? L"the settings file pSorvane.ini.txt and the turnpoint file turnpoint.txt"
                        : settings            ? L"the settings file pSorvane.ini.txt"
                                              : L"the turnpoint file turnpoint.txt";
  CString text;
  text.Format(L"pocket*Sorvane could not save %s. Is the storage card full?\r\n\r\n%s what %s before; the "
              L"changes are not saved.",
              what, settings && turnpoints ? L"They keep" : L"It keeps", settings && turnpoints ? L"they held" : L"it held");
  CoreMessageBox(text, kMbOk);
}
