#include "kernel/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/last_error.h"
#include "kernel/desktop_folder.h"
#include "kernel/device_folder.h"
#include "kernel/dynamic_library.h"
#include "kernel/path_namespace.h"
#include "kernel/wait.h"
#include "kernel/wide_text.h"
#include "kernel_test_folder.h"

namespace {

namespace fs = std::filesystem;

// A child process starts and ends slower than a thread: a longer bound than kGenerous.
constexpr DWORD kGenerousForAProcess = 20000;

// A device folder with the helper program installed as "\qv_Prog\qv_child" (no ".exe",
// as programs are installed on the host).
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "qv_Prog");
    fs::create_directories(root_.path() / "qv_Data");
    fs::copy_file(KERNEL_TEST_CHILD, root_.path() / "qv_Prog" / "qv_child");
    fs::permissions(root_.path() / "qv_Prog" / "qv_child", fs::perms::owner_all);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_.path()));
  }

  // Runs the helper to its end and returns its exit code.
  DWORD RunToEnd(const wchar_t* app, std::wstring commandLine, const wchar_t* folder = nullptr) {
    PROCESS_INFORMATION pi{};
    if (!CreateProcess(app, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, nullptr, &pi)) {
      ADD_FAILURE() << "CreateProcess failed with " << GetLastError();
      return 0xDEAD;
    }
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, kGenerousForAProcess), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(pi.hThread, kGenerousForAProcess), WAIT_OBJECT_0);
    DWORD code = 0xDEAD;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    return code;
  }

  // Starts the helper, which exits with 3 once `flag` exists; fails the test when it cannot.
  PROCESS_INFORMATION StartWaitingFor(const fs::path& flag) {
    std::wstring line = L"wait-for " + platform::Utf8ToWide(flag.string()) + L" 3";
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcess(L"\\qv_Prog\\qv_child.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &pi))
        << GetLastError();
    return pi;
  }

  static std::vector<std::string> ArgsWritten(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(all.substr(start, end - start));
    return args;
  }

  kerneltest::ScratchFolder root_{"process_test"};
};

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchangedAndItsExitCodeComesBack) {
  const fs::path out = root_.path() / "qv_Data" / "args.bin";
  const std::wstring outArg = platform::Utf8ToWide(out.string());
  // Everything a shell would act on must arrive as plain text.
  const std::wstring args = L"\"two words\" \"say \\\"hi\\\"\" x;y $(touch pwned) `id` a|b \"\" \\\\server\\share";
  const std::vector<std::string> expected = {"two words", "say \"hi\"", "x;y", "$(touch", "pwned)", "`id`",
                                             "a|b", "", "\\\\server\\share"};
  struct Case {
    const char* what;
    const wchar_t* app;
    std::wstring line;
    DWORD code;
  };
  const Case cases[] = {
      {"program by its native name", L"\\qv_Prog\\qv_child.exe", L"echo " + outArg + L" 7 " + args, 7},
      {"program by its host name, case ignored", L"\\QV_PROG\\qv_child", L"echo " + outArg + L" 0 " + args, 0},
      {"program named in the command line", nullptr, L"\"\\qv_Prog\\qv_child.exe\" echo " + outArg + L" 255 " + args, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    EXPECT_EQ(RunToEnd(c.app, c.line), c.code);
    EXPECT_EQ(ArgsWritten(out), expected);
  }
  EXPECT_FALSE(fs::exists(root_.path() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ProcessTest, DesktopCommandLineStartsWithTheProgramsOwnName) {
  // In the desktop namespace the first word of the command line is the program's own name.
  platform::SetProcessNamespace(platform::PathNamespace::Desktop);
  platform::SetDriveFolder(L'Q', root_.path());
  const fs::path out = root_.path() / "desk.bin";
  const std::wstring rest = L" echo " + platform::Utf8ToWide(out.string()) + L" 4 one \"two three\"";
  struct Case {
    const wchar_t* app;
    std::wstring line;
  };
  const Case cases[] = {
      {L"Q:\\qv_Prog\\qv_child.exe", L"qv_child.exe" + rest},
      {nullptr, L"\"Q:\\qv_Prog\\qv_child.exe\"" + rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.line));
    fs::remove(out);
    EXPECT_EQ(RunToEnd(c.app, c.line), 4u);
    EXPECT_EQ(ArgsWritten(out), (std::vector<std::string>{"one", "two three"}));
  }
  platform::SetDriveFolder(L'Q', {});
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
}

TEST_F(ProcessTest, HandleStaysUnsignalledWhileTheProgramRuns) {
  const fs::path flag = root_.path() / "qv_Data" / "go";
  const PROCESS_INFORMATION pi = StartWaitingFor(flag);
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_NE(pi.dwProcessId, 0u);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
  std::ofstream(flag).put('x');
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, kGenerousForAProcess), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
  // The end stays visible to later waits.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// A program asked to end gets SIGTERM (its default action ends this helper, whose exit then
// reads 128 + 15); asking again once it has ended, and naming no program, are told apart.
TEST_F(ProcessTest, AskingAProgramToEndEndsIt) {
  const PROCESS_INFORMATION pi = StartWaitingFor(root_.path() / "qv_Data" / "never");
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_TRUE(platform::AskProcessToEnd(pi.hProcess));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, kGenerousForAProcess), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 128u + 15u);
  EXPECT_TRUE(platform::AskProcessToEnd(pi.hProcess));  // ended already: nothing is signalled
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  SetLastError(0);
  EXPECT_FALSE(platform::AskProcessToEnd(pi.hProcess));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessTest, WorkingFolderGoesThroughTheNamespace) {
  EXPECT_EQ(RunToEnd(L"\\qv_Prog\\qv_child.exe", L"echo here.bin 0 ok", L"\\qv_Data"), 0u);
  EXPECT_EQ(ArgsWritten(root_.path() / "qv_Data" / "here.bin"), std::vector<std::string>{"ok"});
}

TEST_F(ProcessTest, ProgramsThatCannotRunFailWithTheNativeErrors) {
  std::ofstream(root_.path() / "qv_Prog" / "notes.txt") << "not a program\n";
  std::ofstream(root_.path() / "qv_Prog" / "garbage") << "\x01\x02 garbage\n";
  fs::permissions(root_.path() / "qv_Prog" / "garbage", fs::perms::owner_all);
  struct Case {
    const wchar_t* app;
    DWORD error;
  };
  const Case cases[] = {
      {L"\\qv_Prog\\missing.exe", ERROR_FILE_NOT_FOUND},
      {L"\\qv_Prog", ERROR_FILE_NOT_FOUND},  // a folder
      {L"\\qv_Prog\\notes.txt", ERROR_ACCESS_DENIED},
      {L"\\qv_Prog\\garbage", ERROR_BAD_EXE_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.app));
    PROCESS_INFORMATION pi{};
    wchar_t args[] = L"-m1";
    EXPECT_FALSE(CreateProcess(c.app, args, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A path that climbs out of the device folder is refused before anything runs.
  PROCESS_INFORMATION pi{};
  wchar_t none[] = L"";
  EXPECT_FALSE(CreateProcess(L"\\..\\..\\bin\\true", none, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeProcess(reinterpret_cast<HANDLE>(0x7777), &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessTest, ProgramPathIsADevicePathInsideTheDeviceFolder) {
  wchar_t buffer[MAX_PATH];
  // The test program lies outside the device folder: its host path.
  DWORD n = GetModuleFileName(nullptr, buffer, MAX_PATH);
  const std::wstring host = platform::Utf8ToWide(fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(std::wstring(buffer, n), host);
  // With its own folder as the device folder it is "\<name>".
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::wstring name = platform::Utf8ToWide(self.filename().string());
  const std::wstring folder = platform::Utf8ToWide(self.parent_path().filename().string());
  ASSERT_TRUE(platform::SetDeviceRoot(self.parent_path()));
  n = GetModuleFileName(nullptr, buffer, MAX_PATH);
  EXPECT_EQ(std::wstring(buffer, n), L"\\" + name);
  // On the desktop, the drive whose folder holds it.
  platform::SetProcessNamespace(platform::PathNamespace::Desktop);
  platform::SetDriveFolder(L'Q', self.parent_path().parent_path());
  n = GetModuleFileName(nullptr, buffer, MAX_PATH);
  EXPECT_EQ(std::wstring(buffer, n), L"Q:\\" + folder + L"\\" + name);
  platform::SetDriveFolder(L'Q', {});
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  // Too small a buffer: cut, terminated, and reported.
  wchar_t small[5];
  EXPECT_EQ(GetModuleFileName(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::wstring(small), (L"\\" + name).substr(0, 4));
}

}  // namespace
