#include "host/headless.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/ticks_time.h"
#include "gdi/surface.h"
#include "image/png_writer.h"
#include "kernel/wide_text.h"
#include "ui/message_box.h"
#include "ui/window_sight.h"
#include "ui/message_loop.h"

namespace platform::host {
namespace {

// The virtual clock; starts near the 32-bit wrap so that tick arithmetic is exercised.
std::atomic<DWORD> gClock{0};

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  if (options_.virtualClock) {
    gClock = 0xFFFFF000u;
    platform::SetTickSourceForTest([] { return gClock.load(); });
  }
  platform::ui::SetIdleHook([this] { return OnIdle(); });
  platform::ui::KeepWhatWindowsDraw(true);
}

HeadlessHost::~HeadlessHost() {
  platform::ui::SetIdleHook({});
  platform::ui::KeepWhatWindowsDraw(false);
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
}  // namespace

void SetScreenshotListener(ScreenshotListener listener) { gScreenshotListener = listener; }

bool WriteWindowSightTwin(const std::filesystem::path& picture, const DibPixels& pixels) {
  if (!platform::ui::KeepingWhatWindowsDraw()) return true;  // nothing to compare with
  std::string text;
  for (const platform::ui::WindowSight& sight : platform::ui::SightOfWindows(pixels)) {
    const std::wstring caption = sight.caption.substr(0, sight.caption.find_first_of(L"\r\n"));
    text += sight.Seen() ? std::string("seen")
                         : "unseen: " + std::to_string(sight.differingPixels) + " of " +
                               std::to_string(sight.shownPixels) + " pixels differ";
    text += " | " + platform::WideToUtf8(sight.className) + " | " + platform::WideToUtf8(caption) + "\n";
  }
  std::filesystem::path twin = picture;
  twin.replace_extension(".seen.txt");
  std::ofstream out(twin, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

bool HeadlessHost::Screenshot(const std::filesystem::path& file) {
  std::filesystem::path path = file.is_absolute() ? file : options_.screenshotFolder / file;
  // One copy serves the picture and its sight twin, so both show the same moment.
  const DibPixels screen = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
  std::vector<BYTE> copy(screen.bits != nullptr ? size_t(screen.stride) * size_t(screen.height) : 0);
  if (!copy.empty()) std::memcpy(copy.data(), screen.bits, copy.size());
  DibPixels pixels = screen;
  pixels.bits = copy.empty() ? nullptr : copy.data();
  if (!WritePngFile(pixels, path.string().c_str())) return false;
  WriteWindowSightTwin(path, pixels);
  shots_.push_back(path);
  if (const ScreenshotListener listener = gScreenshotListener.load()) listener(path);
  return true;
}

void HeadlessHost::Apply(const ScriptEvent& e) {
  namespace ui = platform::ui;
  switch (e.kind) {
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
    case ScriptEvent::WaitFor:
    case ScriptEvent::WaitGone: break;  // handled by OnIdle
  }
}

// Called when the UI thread's loop has nothing left to do: the previous event has had all
// its effects, so the next one may come.
bool HeadlessHost::OnIdle() {
  if (waitingForWindow_) {
    const HWND window = FindWindow(nullptr, windowText_.c_str());
    const bool shown = window != nullptr && IsWindowVisible(window);
    const DWORD now = GetTickCount();
    if (shown == windowWanted_ || static_cast<std::int32_t>(now - waitUntil_) >= 0) {
      waitingForWindow_ = false;
      return true;
    }
    if (!options_.virtualClock) return false;  // real time passes by itself
    gClock = now + 10;
    return true;
  }
  if (waiting_) {
    DWORD now = GetTickCount();
    if (static_cast<std::int32_t>(now - waitUntil_) >= 0) {
      waiting_ = false;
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
  if (e.kind == ScriptEvent::Wait) {
    waiting_ = true;
    waitUntil_ = GetTickCount() + e.value;
  } else if (e.kind == ScriptEvent::WaitFor || e.kind == ScriptEvent::WaitGone) {
    constexpr DWORD kWindowWaitBound = 30000;
    waitingForWindow_ = true;
    windowText_ = platform::Utf8ToWide(e.text);
    windowWanted_ = e.kind == ScriptEvent::WaitFor;
    waitUntil_ = GetTickCount() + kWindowWaitBound;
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
