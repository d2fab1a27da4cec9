#include "host/headless.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/codepage.h"
#include "base/log_tap.h"
#include "base/ticks_time.h"
#include "gdi/surface.h"
#include "image/png_writer.h"
#include "kernel/wide_text.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/window_sight.h"
#include "ui/message_loop.h"

namespace platform::host {
namespace {

// The virtual clock; starts near the 32-bit wrap so that tick arithmetic is exercised.
std::atomic<DWORD> gClock{0};

// The log lines a script's `waitlog` steps have not looked past yet, written by any thread.
// The mutex is taken last (under the program's own log lock) and takes nothing else.
struct ScriptLog {
  std::mutex lock;
  std::deque<std::wstring> lines;
};
// A log that no step looks at for long keeps its most recent lines only.
constexpr size_t kKeptLogLines = 20000;

ScriptLog& TheScriptLog() {
  static ScriptLog log;
  return log;
}

void HearLogLine(std::wstring_view line) {
  ScriptLog& log = TheScriptLog();
  std::lock_guard<std::mutex> hold(log.lock);
  if (log.lines.size() >= kKeptLogLines) log.lines.pop_front();
  log.lines.emplace_back(line);
}

// Whether a kept line holds `text`; the lines up to and including the first that does are
// used up, so that the next step looks only at what came after it.
bool TakeLogLineWith(const std::wstring& text) {
  ScriptLog& log = TheScriptLog();
  std::lock_guard<std::mutex> hold(log.lock);
  for (auto it = log.lines.begin(); it != log.lines.end(); ++it)
    if (it->find(text) != std::wstring::npos) {
      log.lines.erase(log.lines.begin(), it + 1);
      return true;
    }
  return false;
}

std::wstring Widened(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(std::max(GetWindowTextLength(window), 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(GetWindowText(window, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

// Whether `window` or one of its visible descendants shows `text`.
bool Shows(HWND window, const std::wstring& text) {
  if (TextOf(window).find(text) != std::wstring::npos) return true;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child) && Shows(child, text)) return true;
  return false;
}

// The window the user has in front: an open popup menu (its innermost level) or a popup that
// holds the stylus (a dropped list), which lie over the foreground window without being it;
// else the foreground window.
HWND WindowInFront() {
  if (const HWND menu = platform::ui::PopupMenuInFront()) return menu;
  const HWND capture = GetCapture();
  if (capture != nullptr && (GetWindowLong(capture, GWL_STYLE) & WS_CHILD) == 0 && IsWindowVisible(capture))
    return capture;
  return GetForegroundWindow();
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  if (options_.virtualClock) {
    gClock = 0xFFFFF000u;
    platform::SetTickSourceForTest([] { return gClock.load(); });
  }
  platform::ui::SetIdleHook([this] { return OnIdle(); });
  platform::ui::SetInputHook([this] { return ReleaseTap(); });
  platform::ui::KeepWhatWindowsDraw(true);
}

HeadlessHost::~HeadlessHost() {
  platform::ui::SetIdleHook({});
  platform::ui::SetInputHook({});
  platform::ui::KeepWhatWindowsDraw(false);
  if (listening_) {
    platform::SetLogLineListener(nullptr);
    std::lock_guard<std::mutex> hold(TheScriptLog().lock);
    TheScriptLog().lines.clear();
  }
  // A quit posted at the script's end that no loop took goes with the host: the thread's
  // next loop (a later host's, on the same thread) would otherwise end before it starts.
  if (quitPosted_) ResetQuit();
  if (options_.virtualClock) platform::SetTickSourceForTest({});
}

bool HeadlessHost::Script(const std::string& script, std::string* error) {
  std::vector<ScriptEvent> parsed;
  std::string why;
  if (!ParseInputScript(script, parsed, why)) {
    if (error) *error = why;
    return false;
  }
  for (auto& e : parsed) {
    // The log is heard from now on, so that a line written before its step comes counts.
    if (e.kind == ScriptEvent::WaitLog && !listening_) {
      listening_ = true;
      platform::SetLogLineListener(&HearLogLine);
    }
    // Answers belong to the message boxes, whenever they come.
    if (e.kind == ScriptEvent::Answer)
      platform::ui::PushMessageBoxAnswer(static_cast<int>(e.value));
    else
      events_.push_back(e);
  }
  return true;
}

bool HeadlessHost::ScriptFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Script(text.str(), error);
}

void HeadlessHost::Tap(int x, int y) {
  events_.push_back({ScriptEvent::Down, x, y});
  events_.push_back({ScriptEvent::Up, x, y});
}

void HeadlessHost::Key(UINT key) { events_.push_back({ScriptEvent::KeyPress, 0, 0, key}); }

void HeadlessHost::Wait(DWORD ms) { events_.push_back({ScriptEvent::Wait, 0, 0, ms}); }

DWORD HeadlessHost::Now() const { return GetTickCount(); }

namespace {
std::atomic<ScreenshotListener> gScreenshotListener{nullptr};
std::atomic<CRITICAL_SECTION*> gScreenshotFrameLock{nullptr};
}  // namespace

void SetScreenshotListener(ScreenshotListener listener) { gScreenshotListener = listener; }

void SetScreenshotFrameLock(CRITICAL_SECTION* lock) { gScreenshotFrameLock = lock; }

namespace {

std::string SightLook(const platform::ui::WindowSight& sight) {
  using Look = platform::ui::WindowSight::Look;
  switch (sight.Sight()) {
    case Look::Seen: return "seen";
    case Look::Blank: return "blank";
    case Look::Covered: break;
  }
  if (sight.shownPixels == 0) return "covered";
  return "covered: " + std::to_string(sight.differingPixels) + " of " + std::to_string(sight.shownPixels) +
         " pixels painted over";
}

}  // namespace

ScreenCopy CopyScreenWithSight() {
  platform::ui::ScreenSight screen = platform::ui::SightOfScreen();
  ScreenCopy copy;
  copy.bytes = std::move(screen.bytes);
  copy.pixels = screen.picture;
  copy.pixels.bits = copy.bytes.empty() ? nullptr : copy.bytes.data();
  if (!platform::ui::KeepingWhatWindowsDraw()) return copy;  // nothing to compare with
  for (const platform::ui::WindowSight& sight : screen.windows) {
    const std::wstring caption = sight.caption.substr(0, sight.caption.find_first_of(L"\r\n"));
    copy.sight += SightLook(sight) + " | " + platform::WideToUtf8(sight.className) + " | " +
                  platform::WideToUtf8(caption) + "\n";
  }
  return copy;
}

bool WriteWindowSightTwin(const std::filesystem::path& picture, const std::string& sightText) {
  if (!platform::ui::KeepingWhatWindowsDraw()) return true;
  std::filesystem::path twin = picture;
  twin.replace_extension(".seen.txt");
  std::ofstream out(twin, std::ios::binary | std::ios::trunc);
  out << sightText;
  out.close();
  return !out.fail();
}

bool HeadlessHost::Screenshot(const std::filesystem::path& file) {
  std::filesystem::path path = file.is_absolute() ? file : options_.screenshotFolder / file;
  // One copy serves the picture and its sight twin, so both show the same moment.
  ScreenCopy screen;
  {
    CRITICAL_SECTION* const frame = gScreenshotFrameLock.load();
    if (frame) EnterCriticalSection(frame);
    screen = CopyScreenWithSight();
    if (frame) LeaveCriticalSection(frame);
  }
  if (!WritePngFile(screen.pixels, path.string().c_str())) return false;
  WriteWindowSightTwin(path, screen.sight);
  shots_.push_back(path);
  if (const ScreenshotListener listener = gScreenshotListener.load()) listener(path);
  return true;
}

void HeadlessHost::Apply(const ScriptEvent& e) {
  namespace ui = platform::ui;
  switch (e.kind) {
    case ScriptEvent::Tap:
      // The release follows as soon as the press is handled (ReleaseTap), ahead of a paint or
      // a timer the press started (a tap-and-hold's), and goes where the press left the
      // stylus (a menu it opened has it).
      ui::StylusDown(e.x, e.y);
      tapDown_ = POINT{e.x, e.y};
      break;
    case ScriptEvent::Down: ui::StylusDown(e.x, e.y); break;
    case ScriptEvent::Move: ui::StylusMove(e.x, e.y); break;
    case ScriptEvent::Hover: ui::PointerMove(e.x, e.y); break;
    case ScriptEvent::Up: ui::StylusUp(e.x, e.y); break;
    case ScriptEvent::KeyDown: ui::KeyDown(e.value); break;
    case ScriptEvent::KeyUp: ui::KeyUp(e.value); break;
    case ScriptEvent::KeyPress: ui::KeyPress(e.value); break;
    case ScriptEvent::Text:
      for (unsigned char c : e.text) ui::CharInput(static_cast<wchar_t>(c));
      break;
    case ScriptEvent::Screenshot: Screenshot(e.text); break;
    case ScriptEvent::Answer: ui::PushMessageBoxAnswer(static_cast<int>(e.value)); break;
    case ScriptEvent::Wait:
    case ScriptEvent::WaitLog:
    case ScriptEvent::WaitWindow:
    case ScriptEvent::WaitFor:
    case ScriptEvent::WaitGone: break;  // handled by OnIdle
  }
}

bool HeadlessHost::Reached(const ScriptEvent& e) {
  const std::wstring text = Widened(e.text);
  if (e.kind == ScriptEvent::WaitLog) return TakeLogLineWith(text);
  if (e.kind == ScriptEvent::WaitFor || e.kind == ScriptEvent::WaitGone) {
    const HWND window = FindWindow(nullptr, text.c_str());
    return (window != nullptr && IsWindowVisible(window)) == (e.kind == ScriptEvent::WaitFor);
  }
  const HWND front = WindowInFront();
  return front != nullptr && IsWindowVisible(front) && Shows(front, text);
}

// The run ends as at the script's end, with the reason on standard error.
void HeadlessHost::Fail(const ScriptEvent& e) {
  const char* what = e.kind == ScriptEvent::WaitLog    ? "the log wrote no line with"
                     : e.kind == ScriptEvent::WaitFor  ? "no window showed with the caption"
                     : e.kind == ScriptEvent::WaitGone ? "the window did not go with the caption"
                                                       : "the window in front did not show";
  std::fprintf(stderr, "script line %d: %s \"%s\" within %u ms\n", e.line, what, e.text.c_str(),
               static_cast<unsigned>(e.value));
  failed_ = true;
  events_.clear();
}

bool HeadlessHost::ReleaseTap() {
  if (!tapDown_) return false;
  const POINT at = *tapDown_;
  tapDown_.reset();
  platform::ui::StylusUp(at.x, at.y);
  return true;
}

// Called when the UI thread's loop has nothing left to do: the previous event has had all
// its effects, so the next one may come.
bool HeadlessHost::OnIdle() {
  if (ReleaseTap()) return true;  // a loop that asked for no input came to rest first
  if (waiting_) {
    if (waitFor_ && Reached(*waitFor_)) {
      waiting_ = false;
      waitFor_.reset();
      return true;
    }
    DWORD now = GetTickCount();
    if (static_cast<std::int32_t>(now - waitUntil_) >= 0) {
      waiting_ = false;
      if (waitFor_) Fail(*waitFor_);
      waitFor_.reset();
      return true;
    }
    if (!options_.virtualClock) return false;  // real time passes by itself
    // Jump to the next timer due within the wait, or to the wait's end.
    DWORD due;
    DWORD next = waitUntil_;
    if (platform::ui::NextTimerDue(due) && static_cast<std::int32_t>(due - now) >= 0 &&
        static_cast<std::int32_t>(due - waitUntil_) < 0)
      next = due;
    if (static_cast<std::int32_t>(next - now) <= 0) next = now + 1;
    gClock = next;
    return true;
  }
  if (events_.empty()) {
    if (draining_) return false;
    if (options_.quitWhenScriptEnds && !quitPosted_) {
      quitPosted_ = true;
      PostQuitMessage(0);
      return true;
    }
    return false;
  }
  ScriptEvent e = events_.front();
  events_.pop_front();
  if (e.kind == ScriptEvent::Wait || e.kind == ScriptEvent::WaitLog || e.kind == ScriptEvent::WaitWindow ||
      e.kind == ScriptEvent::WaitFor || e.kind == ScriptEvent::WaitGone) {
    waiting_ = true;
    waitUntil_ = GetTickCount() + e.value;
    if (e.kind != ScriptEvent::Wait) waitFor_ = e;
  } else {
    Apply(e);
  }
  return true;
}

void HeadlessHost::ResetQuit() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  quitPosted_ = false;
}

bool HeadlessHost::RunPending() {
  draining_ = true;
  bool ok = true;
  for (;;) {
    if (!platform::ui::DispatchPending()) {
      ok = false;
      break;
    }
    if (!OnIdle()) break;
  }
  draining_ = false;
  return ok;
}

}  // namespace platform::host
