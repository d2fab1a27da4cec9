// A desktop screen big enough for the installer's windows, a main window the progress
// window can disable, and screenshots into "shots/".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "gdi/surface.h"
#include "host/headless.h"
#include "kernel/path_namespace.h"
#include "mfc/wnd.h"
#include "ui/window_api.h"

class ProgressFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::gdi::SetScreenSize(640, 480); }
  void SetUp() override {
    platform::host::HeadlessOptions options;
    options.screenshotFolder = std::filesystem::current_path() / "shots";
    std::filesystem::create_directories(options.screenshotFolder);
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);  // desktop windows draw their captions
    host_.emplace(options);
    main_ = std::make_unique<CWnd>();
    RECT r{0, 0, 640, 480};
    ASSERT_TRUE(main_->CreateEx(0, nullptr, L"Installer", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
  }
  void TearDown() override {
    if (main_->m_hWnd) main_->DestroyWindow();
    main_.reset();
    host_.reset();
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  }
  // Lets the queued messages run (paints included).
  void Settle() { host_->RunPending(); }

  std::optional<platform::host::HeadlessHost> host_;
  std::unique_ptr<CWnd> main_;
};
