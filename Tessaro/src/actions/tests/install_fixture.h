// A scratch PC (drive C: with a temp folder) and a scratch Pocket PC (a device folder
// plugged into the remote link), the process in the desktop namespace as the installer
// runs, message boxes answered without a user, and a progress that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../../../platform/kernel/tests/kernel_test_folder.h"
#include "Desktop/src/tools/DebugLog.h"
#include "Tessaro/src/actions/InstallProgress.h"
#include "kernel/desktop_folder.h"
#include "kernel/free_space.h"
#include "kernel/path_namespace.h"
#include "rapi/rapi.h"
#include "ui/message_box.h"

namespace fs = std::filesystem;

// Remembers the calls an install step makes; `onStep` runs at every StepIt and SetPos
// (the moments a real progress pumps messages), so a test can act mid-run.
class RecordingProgress : public InstallProgress {
 public:
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  bool IsVisible() override { return visible; }
  void SetLineCount(int) override {}
  void SetShowPercent(bool) override {}
  int SetStep(int s) override { return std::exchange(step, s); }
  void SetRange(int l, int u) override {
    lower = l, upper = u;
    ranges.emplace_back(l, u);
  }
  void GetRange(int& l, int& u) override { l = lower, u = upper; }
  int GetPos() override { return pos; }
  void SetPos(int p) override {
    Pumped();
    pos = p;
  }
  void SetText(const std::string& t) override { texts.push_back(t); }
  void SetTextId(unsigned) override {}
  void GetText(char* b, int n) override {
    if (n > 0) b[0] = 0;
  }
  void StepIt() override {
    Pumped();
    pos += step;
    ++steps;
  }
  void EnableCancel(bool) override {}
  bool IsCancelled() override { return cancelled; }

  bool visible = false, cancelled = false;
  int step = 1, lower = 0, upper = 100, pos = 0, steps = 0, pumps = 0;
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::string> texts;
  std::function<void(RecordingProgress&)> onStep;

 private:
  void Pumped() {
    ++pumps;
    if (onStep) onStep(*this);
  }
};

class InstallFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "desk" / "drive_c" / "Temp");
    fs::create_directories(root_.path() / "device" / "Windows");
    fs::create_directories(root_.path() / "device" / "My Documents");
    fs::create_directories(root_.path() / "device" / "Windows" / "Start Menu" / "Programs");
    std::ofstream(root_.path() / "desk" / "drives.conf") << "C=drive_c\nTemp=C:\\Temp\nProgram=C:\\Setup\n";
    ASSERT_TRUE(platform::SetDesktopRoot(root_.path() / "desk"));
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    c_ = root_.path() / "desk" / "drive_c";
    device_ = root_.path() / "device";
    ASSERT_TRUE(platform::rapi::ConnectDevice(device_));
    OpenDebugLog("C:\\Temp\\install.log", kLogDebug);
    platform::ui::ClearMessageBoxAnswers();
    platform::ui::ClearShownMessageBoxes();
    platform::ui::SetMessageBoxFallback([](UINT, const std::wstring&) { return IDNO; });
  }
  void TearDown() override {
    CloseDebugLog();
    platform::ui::SetMessageBoxFallback({});
    CeRapiUninit();
    platform::rapi::DisconnectDevice();
    platform::ClearFreeSpaceOverrides(platform::PathNamespace::Pocket);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  }

  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Bytes(size_t n, char seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 % 251);
    return s;
  }
  std::string Log() {
    CloseDebugLog();  // flushes; the next record reopens it
    std::string text = ReadAll(c_ / "Temp" / "install.log");
    OpenDebugLog("C:\\Temp\\install.log", kLogDebug);
    return text;
  }
  // The files of a device folder: a temporary copy left behind would show here.
  std::vector<std::string> DeviceFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(device_ / folder))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  kerneltest::ScratchFolder root_{"tessaro_install"};
  fs::path c_;
  fs::path device_;
};
