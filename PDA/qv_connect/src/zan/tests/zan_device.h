// A scratch device folder for one driver test: "\qv_Data" in a fresh temporary folder, the
// process in the pocket namespace, and the fake recorder's line bound to COM1 again (a new
// device folder forgets the port bindings).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"

namespace zantest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("zan_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "qv_Data");
    root_ = fs::canonical(root_);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

}  // namespace zantest
