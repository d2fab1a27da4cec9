#include "kernel/dynamic_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/last_error.h"
#include "kernel/desktop_folder.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "kernel_test_folder.h"

namespace {

namespace fs = std::filesystem;

using AddFn = int (*)(int, int);

// The test plug-in installed as "\qv_Prog\us.lan" in a device folder and as "Sample.dll"
// in a plug-in folder.
class DynamicLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "qv_Prog");
    fs::create_directories(plugIns_.path());
    fs::copy_file(KERNEL_TEST_PLUGIN, root_.path() / "qv_Prog" / "us.lan");
    fs::copy_file(KERNEL_TEST_PLUGIN, plugIns_.path() / "Sample.dll");
    std::ofstream(plugIns_.path() / "broken.dll") << "not a shared object";
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_.path()));
    platform::SetPlugInFolder(plugIns_.path());
  }
  void TearDown() override { platform::SetPlugInFolder({}); }

  kerneltest::ScratchFolder root_{"library_test_root"};
  kerneltest::ScratchFolder plugIns_{"library_test_plugins"};
};

TEST_F(DynamicLibraryTest, BareNameLoadsFromThePlugInFolderAndCallsWork) {
  HMODULE lib = LoadLibrary(L"SAMPLE.DLL");
  ASSERT_NE(lib, nullptr) << platform::LastLibraryErrorText();
  auto add = reinterpret_cast<AddFn>(GetProcAddress(lib, "SampleAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(GetModuleHandle(L"sample.dll"), lib);

  // A second load shares the library and its references; the last free unloads it.
  EXPECT_EQ(LoadLibrary(L"Sample.dll"), lib);
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(GetModuleHandle(L"sample.dll"), lib);
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(GetModuleHandle(L"sample.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(FreeLibrary(lib));
}

TEST_F(DynamicLibraryTest, PathGoesThroughTheNamespaceAndReportsItsDevicePath) {
  HMODULE lib = LoadLibrary(L"\\QV_PROG\\us.lan");
  ASSERT_NE(lib, nullptr) << platform::LastLibraryErrorText();
  auto name = reinterpret_cast<const char* (*)()>(GetProcAddress(lib, "SampleName"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name(), "sample");
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileName(lib, path, MAX_PATH);
  EXPECT_EQ(std::wstring(path, n), L"\\qv_Prog\\us.lan");
  EXPECT_TRUE(FreeLibrary(lib));
}

TEST_F(DynamicLibraryTest, MissingLibrariesAndEntriesFailWithTheLoadersText) {
  struct Case {
    const wchar_t* name;
    DWORD error;
  };
  for (Case c : {Case{L"missing.dll", ERROR_MOD_NOT_FOUND}, Case{L"\\qv_Prog\\missing.lan", ERROR_MOD_NOT_FOUND},
                 Case{L"broken.dll", ERROR_MOD_NOT_FOUND}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    EXPECT_EQ(LoadLibrary(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(platform::LastLibraryErrorText().empty());
  }
  // A path that leaves the device folder is refused by the namespace.
  EXPECT_EQ(LoadLibrary(L"\\..\\..\\lib\\libc.so.6"), nullptr);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

  HMODULE lib = LoadLibrary(L"sample.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(GetProcAddress(lib, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(platform::LastLibraryErrorText().find("NoSuchEntry"), std::string::npos);
  // An ordinal in place of a name is refused, never read as a string.
  EXPECT_EQ(GetProcAddress(lib, reinterpret_cast<LPCSTR>(2)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(GetProcAddress(lib, "SampleAdd"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(DynamicLibraryTest, SystemLibraryIsBuiltIn) {
  HMODULE core = LoadLibrary(L"coredll.dll");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(GetModuleHandle(L"COREDLL.DLL"), core);
  using UnregisterFn = BOOL (*)(UINT, UINT);
  auto unregister = reinterpret_cast<UnregisterFn>(GetProcAddress(core, "UnregisterFunc1"));
  ASSERT_NE(unregister, nullptr);
  EXPECT_TRUE(unregister(8, 0xC1));
  EXPECT_EQ(GetProcAddress(core, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(core));
}

// The desktop's handheld link library loads only on a desktop that has the link software:
// its drives.conf decides, the handheld itself never has it, and a desktop read later
// without the line has it again.
TEST_F(DynamicLibraryTest, RemoteApiLibraryLoadsOnlyOnADesktopWithTheLinkSoftware) {
  kerneltest::ScratchFolder desk{"library_test_desk"};
  struct Case {
    const char* conf;
    platform::PathNamespace space;
    bool loads;
  };
  const Case cases[] = {
      {"", platform::PathNamespace::Desktop, true},
      {"rapi=installed\n", platform::PathNamespace::Desktop, true},
      {"rapi=absent\n", platform::PathNamespace::Desktop, false},
      {"rapi=absent\n", platform::PathNamespace::Pocket, false},
      {"", platform::PathNamespace::Pocket, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.conf) + (c.space == platform::PathNamespace::Desktop ? " desktop" : " pocket"));
    std::ofstream(desk.path() / "drives.conf") << c.conf;
    ASSERT_TRUE(platform::SetDesktopRoot(desk.path()));
    platform::SetProcessNamespace(c.space);
    HMODULE rapi = LoadLibrary(L"rapi.dll");
    EXPECT_EQ(rapi != nullptr, c.loads);
    EXPECT_EQ(GetModuleHandle(L"RAPI.DLL") != nullptr, c.loads);
    if (rapi) {
      EXPECT_EQ(GetProcAddress(rapi, "CeRapiInit"), nullptr);  // its functions are linked, not looked up
      EXPECT_TRUE(FreeLibrary(rapi));
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
      EXPECT_NE(platform::LastLibraryErrorText().find("rapi.dll"), std::string::npos);
    }
  }
  platform::SetDesktopRemoteApi(true);
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
}

}  // namespace
