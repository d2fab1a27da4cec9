#include "host/host.h"

#include <cstdlib>
#include <cstring>

#include "host/headless.h"
#include "host/sdl_window.h"

namespace platform::host {
namespace {

class HeadlessBackend : public Host {
 public:
  explicit HeadlessBackend(HeadlessOptions o) : host(std::move(o)) {}
  bool IsHeadless() const override { return true; }
  HeadlessHost host;
};

class WindowBackend : public Host {
 public:
  explicit WindowBackend(std::unique_ptr<SdlWindowHost> w) : window(std::move(w)) {}
  bool IsHeadless() const override { return false; }
  std::unique_ptr<SdlWindowHost> window;
};

bool HaveDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

void AddHostOptions(ProgramOptions& options) {
  options.Add({"--headless", OptionKind::Switch, "", "run without a window"});
  options.Add({"--script", OptionKind::Text, "FILE", "headless, with the input of FILE"});
  options.Add({"--screenshots", OptionKind::Text, "DIR", "where screenshots go (default: here)"});
  // A larger window does not fit any screen, and its size must stay a sane number.
  options.Add({"--scale", OptionKind::Count, "N", "window pixels per screen pixel (1 to 8; default 2)", false, 8});
}

HostOptions HostOptionsFrom(const ProgramOptions& options) {
  HostOptions o;
  o.script = options.Text("--script");
  o.headless = options.Has("--headless") || !o.script.empty();
  o.screenshots = options.Text("--screenshots", ".");
  o.scale = options.Count("--scale", 2);
  return o;
}

bool PrepareScreenshotFolder(const HostOptions& options, std::string* error) {
  std::error_code failed;
  if (!std::filesystem::is_directory(options.screenshots, failed)) {
    failed.clear();
    std::filesystem::create_directories(options.screenshots, failed);
    if (failed || !std::filesystem::is_directory(options.screenshots)) {
      if (error)
        *error = "cannot make the screenshot folder " + options.screenshots.string() + ": " +
                 (failed ? failed.message() : std::string("a file of that name is in the way"));
      return false;
    }
  }
  return true;
}

std::unique_ptr<Host> Host::Start(const HostOptions& options, std::string* error) {
  if (!options.headless) {
    std::string why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (HaveDisplay()) {
      if (auto window = SdlWindowHost::Open(options.scale, "Sorvane", &why))
        return std::make_unique<WindowBackend>(std::move(window));
    }
    if (error) *error = "cannot open the window: " + why + "; --headless runs without one";
    return nullptr;
  }
  HeadlessOptions ho;
  ho.screenshotFolder = options.screenshots;
  ho.virtualClock = !options.script.empty() && !options.realClock;
  ho.quitWhenScriptEnds = !options.script.empty();
  auto backend = std::make_unique<HeadlessBackend>(ho);
  if (!options.script.empty() && !backend->host.ScriptFile(options.script, error)) return nullptr;
  return backend;
}

}  // namespace platform::host
