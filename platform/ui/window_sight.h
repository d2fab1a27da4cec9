// Whether a window is seen, not only open. Windows draw straight into the screen surface, so
// a window that is open (visible in the tree) can still be painted over by a thread that
// draws without clipping (a map frame). The windows layer answers two questions:
//
// - which windows lie in front of a window (above it in painting order, overlapping it):
//   what a thread drawing into that window through a DC of its own must not paint over;
// - whether a picture of the screen shows what each window drew. While recording is on
//   (the headless host switches it on), every window keeps a copy of the pixels it drew,
//   taken as its painting ends (EndPaint, ReleaseDC, or NoteWindowDrawn for a DC that a
//   thread keeps); a picture is then compared, pixel by pixel, with those copies where
//   each window is the topmost one.
#pragma once

#include <string>
#include <vector>

#include "base/dib_pixels.h"
#include "ui/window_api.h"

namespace platform::ui {

// The visible top-level windows that paint above the top-level window holding `window` and
// overlap it, front first (its own children and the windows of its top-level excluded).
std::vector<HWND> WindowsInFrontOf(HWND window);

// Starts or stops keeping what windows draw; off by default. Stopping forgets every copy.
void KeepWhatWindowsDraw(bool on);
bool KeepingWhatWindowsDraw();

// Takes what `hdc` (a DC of `window`, drawing into the screen) may touch into the window's
// copy: for a DC that is kept rather than released, after each drawing.
void NoteWindowDrawn(HWND window, HDC hdc);

// One visible top-level window (with its children) as a picture shows it.
struct WindowSight {
  HWND window = nullptr;
  std::wstring className;
  std::wstring caption;
  int shownPixels = 0;      // pixels where a window of its tree lies on top
  int differingPixels = 0;  // of those, the ones that are not what the window drew
  bool Seen() const { return shownPixels > 0 && differingPixels == 0; }
};

// Every visible top-level window, front first, compared with `picture` (a copy of the
// screen). Without recording, nothing matches.
std::vector<WindowSight> SightOfWindows(const DibPixels& picture);

// Called by the windows layer: takes a window DC's drawing into the copy before the DC
// goes, and forgets the copy of a destroyed window.
void NoteDrawnBeforeRelease(HWND window, HDC hdc);
void ForgetWhatWindowDrew(HWND window);

}  // namespace platform::ui
