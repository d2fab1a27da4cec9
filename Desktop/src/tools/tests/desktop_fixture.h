// A scratch desktop for the desktop library's tests: drive C: over a host folder, the temp
// folder C:\Temp and the program folder C:\Apps\Sorvane, the process in the desktop
// namespace, and message boxes answered and recorded without a user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "host/headless.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"
#include "ui/message_box.h"

namespace fs = std::filesystem;

class DesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    scratch_ = fs::temp_directory_path() / ("sorvane-desk-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(scratch_ / "desk" / "drive_c" / "Temp");
    fs::create_directories(scratch_ / "desk" / "drive_c" / "Apps" / "Sorvane");
    std::ofstream(scratch_ / "desk" / "drives.conf")
        << "C=drive_c\nTemp=C:\\Temp\nProgram=C:\\Apps\\Sorvane\nprofile=C:\\Apps\\Sorvane\\host.ini\n";
    ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    c_ = scratch_ / "desk" / "drive_c";
    platform::ui::ClearMessageBoxAnswers();
    platform::ui::ClearShownMessageBoxes();
    platform::ui::SetMessageBoxFallback([](UINT, const std::wstring&) { return IDOK; });
  }
  void TearDown() override {
    platform::ui::SetMessageBoxFallback({});
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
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
  std::vector<std::wstring> ShownTexts() const {
    std::vector<std::wstring> out;
    for (const auto& b : platform::ui::ShownMessageBoxes()) out.push_back(b.text);
    return out;
  }

  platform::host::HeadlessHost host_;
  fs::path scratch_;
  fs::path c_;  // host folder of drive C:
};
