// A temporary device folder, the headless host and the application object, for tests that
// run the program's start-up and shut-down in-process.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ticks_time.h"
#include "host/headless.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/app/veltar_app.h"
#include "pocket/app/worker_threads.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/tests/reference_geodesy.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"

namespace apptest {

namespace fs = std::filesystem;

using reference::kDeg;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The English build presets feet, knots and nautical miles on a fresh start; a test that
// works in metres, m/s and km chooses them as a pilot would on the units pages.
inline void UseMetricUnits() {
  static constexpr int kMetric[6] = {5, 5, 1, 4, 0, 12};  // m, m, km, m/s, km/h, kg
  for (int i = 0; i < 6; ++i) gUnitChoice[i] = kMetric[i];
}

class AppTest : public ::testing::Test {
 protected:
  static std::vector<std::wstring>& Messages() {
    static std::vector<std::wstring> texts;
    return texts;
  }
  // Answer of the next questions (Yes/No); notices are answered OK.
  static int& QuestionAnswer() {
    static int answer = kIdNo;
    return answer;
  }

  void SetUp() override {
    static std::atomic<int> counter{0};
    scratch_ = fs::temp_directory_path() / ("pocket_app_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(scratch_);
    root_ = scratch_ / "device";
    fs::create_directories(root_ / "qv_Prog");
    fs::create_directories(root_ / "qv_Data");
    WriteText(root_ / "device.conf", "");
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
    Messages().clear();
    QuestionAnswer() = kIdNo;
    SetCoreMessageHandler([](const CString& text, UINT type) {
      Messages().push_back(text.Str());
      return type == kMbYesNo ? QuestionAnswer() : kIdOk;
    });
    ResetSettingsDefaults();
    bogInstallMode = FALSE;
    bogGlobalObjectsCreated = FALSE;
    bogStartupDataLoaded = FALSE;
    bogQuitSaved = FALSE;
    igSavedIrState = -1;
    igStartupCountdown = 0;
    sgProgramFilePath = L"\\qv_Prog\\pSorvane.exe";
  }

  void TearDown() override {
    if (app_) Shutdown();
    // The program's stores and its pending alarm outlive its shut-down in this process (the
    // real program ends there): a later test must not fly through this test's airspaces.
    gAirspace.Clear();
    igAlarmAirspace = 0;
    SetCoreMessageHandler(nullptr);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  // Runs the application's start-up up to the running message loop.
  BOOL Start() {
    platform::host::HeadlessOptions options;
    options.quitWhenScriptEnds = true;
    host_ = std::make_unique<platform::host::HeadlessHost>(options);
    app_ = std::make_unique<CVeltarapp>();
    return app_->InitInstance();
  }

  // Closes the main window (the view's destruction is the program's shut-down) and ends
  // the application.
  void Shutdown() {
    if (app_->m_pMainWnd != nullptr && app_->m_pMainWnd->GetSafeHwnd() != nullptr) app_->m_pMainWnd->DestroyWindow();
    app_->ExitInstance();
    app_.reset();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    host_.reset();
  }

  std::string LogText() const { return ReadText(root_ / "qv_Prog" / "Log.txt"); }

  fs::path scratch_;
  fs::path root_;
  std::unique_ptr<platform::host::HeadlessHost> host_;
  std::unique_ptr<CVeltarapp> app_;
};

// Runs the deferred start-up (the loading of the navigation data) at once: every tick read
// moves the clock 9 s on, so the start-up window's minimum time is over without waiting.
inline void RunDeferredStartUp(platform::host::HeadlessHost& host) {
  static std::atomic<DWORD> clock{0};
  platform::SetTickSourceForTest([] { return clock.fetch_add(9000); });
  for (int i = 0; i < 500 && !bogStartupDataLoaded; ++i) {
    host.RunPending();
    Sleep(10);
  }
  platform::SetTickSourceForTest({});
}

// The positions of `lines` in `text`, in order; fails the test naming the first missing.
inline ::testing::AssertionResult LinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing after offset " << at << ": " << line;
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace apptest
