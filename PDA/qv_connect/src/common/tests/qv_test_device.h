// A scratch device folder for one test of the recorder-link program: "\qv_Prog" and
// "\qv_Data" in a fresh temporary folder, the process in the pocket namespace.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/base.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"

namespace qvtest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// UTF-16LE bytes of a text, for byte-exact file checks.
inline std::string Utf16(const std::wstring& text) { return platform::EncodeUtf16Le(text); }

class DeviceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("qv_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "qv_Prog");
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

}  // namespace qvtest
