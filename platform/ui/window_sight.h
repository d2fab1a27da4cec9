// Whether a window is seen, not only open. Every window DC draws only where its window is
// seen (window_clip.cpp), yet a window that is open can still show nothing the pilot can
// use: it lies behind windows in front, something painted over it, or it drew nothing but
// its ground (a view erased white that nothing draws on). The windows layer answers:
//
// - which windows lie in front of a window (above it in painting order, overlapping it),
//   and which parts of a screen rectangle they leave seen;
// - what a picture of the screen shows of each window. While recording is on (the headless
//   host switches it on), every window keeps a copy of the pixels it drew, taken by each
//   drawing call as it ends, whatever DC it drew through, and marked as ground while the
//   window erases its background; a picture is then compared, pixel by pixel, with those
//   copies where each window is the topmost one.
#pragma once

#include <string>
#include <vector>

#include "base/dib_pixels.h"
#include "ui/window_api.h"

namespace platform::ui {

// The visible top-level windows that paint above the top-level window holding `window` and
// overlap it, front first (its own children and the windows of its top-level excluded).
std::vector<HWND> WindowsInFrontOf(HWND window);

// The parts of the screen rectangle `screen` that no window in front of `window` covers:
// `screen` itself when none does, nothing when the window is hidden or gone.
std::vector<RECT> VisibleParts(HWND window, const RECT& screen);

// Starts or stops keeping what windows draw; off by default. Stopping forgets every copy.
void KeepWhatWindowsDraw(bool on);
bool KeepingWhatWindowsDraw();

// One visible top-level window (with its children) as a picture shows it.
struct WindowSight {
  enum class Look {
    Seen,     // where it lies on top, the picture shows what it drew, and that is more than ground
    Covered,  // windows in front hide all of it, or something else was painted over it
    Blank,    // it drew nothing but its ground (or nothing at all) where it shows
  };
  HWND window = nullptr;
  std::wstring className;
  std::wstring caption;
  int shownPixels = 0;      // pixels where a window of its tree lies on top
  int differingPixels = 0;  // of those, the ones that do not show what the window drew there
  bool content = false;     // some pixel it drew last holds more than its ground
  Look Sight() const;
  bool Seen() const { return Sight() == Look::Seen; }
};

// Every visible top-level window, front first, compared with `picture` (a copy of the
// screen). Without recording, nothing is seen.
std::vector<WindowSight> SightOfWindows(const DibPixels& picture);

// A copy of the screen and what it shows of each window, taken while no window draws, so
// that both tell one moment.
struct ScreenSight {
  std::vector<BYTE> bytes;
  DibPixels picture;  // over `bytes`
  std::vector<WindowSight> windows;
};
ScreenSight SightOfScreen();

// Called by the windows layer with TreeLock held: a drawing call for `window` has drawn
// within `touched` (screen pixels; only inside `visible` when not null), as its ground or
// not; and a destroyed window's copy goes.
void NoteWindowDrewLocked(HWND window, const RECT& touched, const std::vector<RECT>* visible, bool ground);
void ForgetWhatWindowDrew(HWND window);

}  // namespace platform::ui
