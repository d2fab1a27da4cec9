// The headless host: no display. The screen is the surface in memory; input comes from a
// script (see input_script.h) fed to the UI thread whenever its message loop runs out of
// work, so a script drives modal and nested dialogs just as a user would. Screenshots are
// PNG files. Sounds are recorded (sound.h) and not played.
//
// Tests make one HeadlessHost on the UI thread (the test's thread) and give it input:
//
//   HeadlessHost host;
//   host.Script("tap 120 300\nkey 13");
//   int result = dialog.DoModal();
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "base/dib_pixels.h"
#include "kernel/sync.h"
#include "host/input_script.h"

namespace platform::host {

struct HeadlessOptions {
  // Timers run on a clock that only `wait` moves, so tests do not depend on speed.
  bool virtualClock = true;
  // When the script runs out while a loop waits for input, post WM_QUIT: a loop that would
  // otherwise wait for ever (a dialog no script ends) comes back.
  bool quitWhenScriptEnds = true;
  // Relative screenshot names are taken from here.
  std::filesystem::path screenshotFolder = ".";
};

// Called on the UI thread after every screenshot a script asks for, with the picture's
// path (a program writes its own companions beside it). Null: none.
using ScreenshotListener = void (*)(const std::filesystem::path& picture);
void SetScreenshotListener(ScreenshotListener listener);
// A program whose own thread draws on the screen (outside the UI thread) names the lock that
// thread holds for a whole frame: a script's screenshot copies the screen and compares it with
// what the windows drew while holding it, so that the picture and its sight twin show one
// moment. Null: none.
void SetScreenshotFrameLock(CRITICAL_SECTION* lock);

// A copy of the screen and its sight twin's text, taken at one moment (no window draws in
// between): one line per visible top-level window, front first, saying what the picture
// shows of the window and its children:
//   seen | <class> | <first line of the window's text>
//       where it lies on top, the picture shows what it drew, and that is more than ground;
//   covered | <class> | <text>
//       windows in front hide all of it;
//   covered: D of N pixels painted over | <class> | <text>
//       D of the N pixels where it lies on top do not show what it drew;
//   blank | <class> | <text>
//       it drew nothing but its ground (its erase), or nothing at all, where it shows.
// The text is empty while no headless host keeps what windows draw. A program whose own
// thread draws on the screen calls it under that thread's frame lock, so that the other
// companions of the picture (its own texts) tell the same frame.
struct ScreenCopy {
  std::vector<BYTE> bytes;
  DibPixels pixels;  // over `bytes`
  std::string sight;
};
ScreenCopy CopyScreenWithSight();
// Writes the sight text beside a screenshot `picture` as its twin NAME.seen.txt; nothing
// while no headless host keeps what windows draw. False when it cannot be written.
bool WriteWindowSightTwin(const std::filesystem::path& picture, const std::string& sightText);

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Appends events; false (and nothing appended) for a script with an error.
  bool Script(const std::string& script, std::string* error = nullptr);
  bool ScriptFile(const std::filesystem::path& file, std::string* error = nullptr);
  void Tap(int x, int y);
  void Key(UINT key);
  void Wait(DWORD ms);

  // Runs messages and script events on the calling thread until both are used up (WM_QUIT
  // stays queued). Returns false when WM_QUIT is pending.
  bool RunPending();

  // Takes back a WM_QUIT that the end of the script posted, so that another script can
  // drive the next loop.
  void ResetQuit();

  bool ScriptDone() const { return events_.empty(); }
  // True once a step of the script failed (a `waitlog` or `waitwindow` ran out of time); the
  // steps after it were dropped.
  bool ScriptFailed() const { return failed_; }
  // The virtual clock's reading (GetTickCount reads the same while the host lives).
  DWORD Now() const;
  // Writes the screen as PNG with its sight twin; false when it cannot be written. The host
  // keeps what windows draw (window_sight.h) while it lives, so the twin can tell.
  bool Screenshot(const std::filesystem::path& file);
  // The paths of the screenshots written so far.
  const std::vector<std::filesystem::path>& Screenshots() const { return shots_; }

 private:
  bool OnIdle();
  // Lets go of the stylus a tap pressed, once its press has been handled; false when no tap
  // waits for it.
  bool ReleaseTap();
  void Apply(const ScriptEvent& e);
  // Whether the state a `waitlog` or `waitwindow` step waits for is there.
  bool Reached(const ScriptEvent& e);
  void Fail(const ScriptEvent& e);

  HeadlessOptions options_;
  std::deque<ScriptEvent> events_;
  std::vector<std::filesystem::path> shots_;
  bool waiting_ = false;
  DWORD waitUntil_ = 0;
  // The step being waited on, while it is a `waitlog` or `waitwindow`.
  std::optional<ScriptEvent> waitFor_;
  // Where a tap's stylus is still down.
  std::optional<POINT> tapDown_;
  bool listening_ = false;
  bool failed_ = false;
  bool quitPosted_ = false;
  bool draining_ = false;
};

}  // namespace platform::host
