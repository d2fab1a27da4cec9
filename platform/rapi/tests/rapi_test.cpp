// The remote link on a device folder: the session and its event, files, folders, the
// registry file, device-side functions, and paths that try to leave the device folder.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "../../kernel/tests/kernel_test_folder.h"
#include "base/last_error.h"
#include "kernel/device_folder.h"
#include "kernel/file_ops.h"
#include "kernel/free_space.h"
#include "kernel/wait.h"
#include "rapi/rapi.h"

namespace {

// Drives the remote calls against a scratch device folder and checks the outcome both through the
// link and directly on the host's file system. The fixture plugs the folder in and opens a session
// before each of its tests, then undoes both, because the link state belongs to the process and
// outlives any one test. Session tests that must start unplugged stand outside the fixture.
// Handlers, card names and free-space figures are also shared, so tests that set them remove them
// at the end.
class Rapi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::rapi::ConnectDevice(device.path()));
    RAPIINIT init{sizeof(RAPIINIT), nullptr, 0};
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    // A zero timeout only polls: the device was plugged in first, so the event must have been
    // created signalled.
    ASSERT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);
    // Can be closed at once, because an event created with the device present is never put on the
    // waiting list.
    CloseHandle(init.heRapiInit);
  }
  void TearDown() override {
    // Without this the next SetUp would get CERAPI_E_ALREADYINITIALIZED from CeRapiInitEx.
    CeRapiUninit();
    platform::rapi::DisconnectDevice();
  }
  kerneltest::ScratchFolder device{"rapi_device"};
};

// Walks the session through its states in order: opened without a device, device plugged in,
// closed, closed again. The same event handle is polled before and after ConnectDevice.
TEST(RapiSession, TheEventIsSignalledWhenTheDeviceIsPluggedIn) {
  kerneltest::ScratchFolder device("rapi_plug");
  platform::rapi::DisconnectDevice();
  RAPIINIT init{sizeof(RAPIINIT), nullptr, 0};
  ASSERT_EQ(CeRapiInitEx(&init), S_OK);
  EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // The session is open but has no device, and the link's own error needs both.
  EXPECT_EQ(CeRapiGetError(), E_FAIL);
  CE_FIND_DATA fd;
  EXPECT_EQ(CeFindFirstFile(L"\\*", &fd), INVALID_HANDLE_VALUE) << "no device, no files";
  EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  ASSERT_TRUE(platform::rapi::ConnectDevice(device.path()));
  EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);
  EXPECT_EQ(CeRapiGetError(), S_OK);
  // Refused before the record is written, so init still holds the first event, which is closed
  // next.
  EXPECT_EQ(CeRapiInitEx(&init), CERAPI_E_ALREADYINITIALIZED);
  CloseHandle(init.heRapiInit);
  EXPECT_EQ(CeRapiUninit(), S_OK);
  EXPECT_EQ(CeRapiUninit(), E_FAIL);
  // The size check comes first, so this is refused although no session is open.
  RAPIINIT wrongSize{4, nullptr, 0};
  EXPECT_EQ(CeRapiInitEx(&wrongSize), E_INVALIDARG);
  platform::rapi::DisconnectDevice();
}

TEST_F(Rapi, CopiesAFileToTheDeviceAndFindsIt) {
  ASSERT_TRUE(CeCreateDirectory(L"\\qv_Prog", nullptr));
  // The folder was made as "qv_Prog"; opening it in capitals must reach that same folder, as the
  // host path below confirms.
  HANDLE f = CeCreateFile(L"\\QV_PROG\\data.bin", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(CeWriteFile(f, "glider", 6, &n, nullptr));
  EXPECT_EQ(n, 6u);
  ASSERT_TRUE(CeCloseHandle(f));
  std::ifstream host(device.path() / "qv_Prog" / "data.bin");
  std::string content((std::istreambuf_iterator<char>(host)), {});
  EXPECT_EQ(content, "glider");

  CE_FIND_DATA fd;
  HANDLE find = CeFindFirstFile(L"\\qv_Prog\\*.bin", &fd);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, L"data.bin");
  EXPECT_EQ(fd.nFileSizeLow, 6u);
  // The search matched a single file, already returned by CeFindFirstFile, so the first step
  // onwards ends it.
  EXPECT_FALSE(CeFindNextFile(find, &fd));
  EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CeFindClose(find));

  f = CeCreateFile(L"\\qv_Prog\\data.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char buf[16] = {};
  // The buffer holds 16 bytes but the file only 6, so the read succeeds short and n gives the
  // length to compare.
  ASSERT_TRUE(CeReadFile(f, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "glider");
  CeCloseHandle(f);
  EXPECT_TRUE(CeDeleteFile(L"\\qv_Prog\\data.bin"));
  EXPECT_EQ(CeFindFirstFile(L"\\qv_Prog\\data.bin", &fd), INVALID_HANDLE_VALUE);
}

TEST_F(Rapi, PathsLeavingTheDeviceFolderAreRefused) {
  // A real file just above the device folder, so the refusals below cannot be put down to a
  // missing target.
  std::ofstream(device.path().parent_path() / "rapi_outside.txt") << "host";
  // A host path is just a device path here: it names a folder inside the device folder.
  struct Case {
    const wchar_t* path;
    DWORD error;
  } cases[] = {{L"\\..\\rapi_outside.txt", ERROR_BAD_PATHNAME},
               {L"\\qv_Prog\\..\\..\\rapi_outside.txt", ERROR_BAD_PATHNAME},
               {L"/etc/passwd", ERROR_PATH_NOT_FOUND}};
  // The first path climbs out directly. In the second, one ".." undoes "qv_Prog" and the next one
  // leaves the root. The third stays inside, where no "etc" folder exists, hence the different
  // error.
  for (const auto& [p, error] : cases) {
    CE_FIND_DATA fd;
    EXPECT_EQ(CeFindFirstFile(p, &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CeGetLastError(), error) << p;
    // CREATE_ALWAYS would empty the outside file if the path got through.
    EXPECT_EQ(CeCreateFile(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CeGetLastError(), error) << p;
    EXPECT_FALSE(CeDeleteFile(p));
    EXPECT_FALSE(CeCreateDirectory(p, nullptr));
  }
  EXPECT_TRUE(std::filesystem::exists(device.path().parent_path() / "rapi_outside.txt"));
  std::filesystem::remove(device.path().parent_path() / "rapi_outside.txt");
}

TEST_F(Rapi, RegistryValuesLandInTheDeviceRegistry) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  wchar_t cls[] = L"REG_SZ";
  ASSERT_EQ(CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, L"Ident", 0, cls, 0, 0, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  const wchar_t name[] = L"Pocket One";
  // The size is in bytes and includes the terminator, so the text read back is a complete string.
  ASSERT_EQ(CeRegSetValueEx(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name),
            ERROR_SUCCESS);
  EXPECT_EQ(CeRegCloseKey(key), ERROR_SUCCESS);

  // Opened in lower case although created as "Ident", so key names must match without regard to
  // case.
  ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"ident", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  wchar_t back[64] = {};
  DWORD type = 0, size = sizeof back;
  ASSERT_EQ(CeRegQueryValueEx(key, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(back), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(back, L"Pocket One");
  CeRegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(device.path() / "registry.txt"));
  // Deletes through the root constant, so this also goes through DeviceKey; the failed open that
  // follows proves the key is gone.
  EXPECT_EQ(CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Ident"), ERROR_SUCCESS);
  EXPECT_NE(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Ident", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
}

TEST_F(Rapi, InvokeCallsTheDeviceFunctionAndReleasesTheInput) {
  // Registered by bare name in mixed case and invoked below by full path in capitals; both reduce
  // to the same library key.
  platform::rapi::SetInvokeHandler(L"installHelper.dll", L"GetFreeMemory",
                                   [](const std::vector<BYTE>& in, std::vector<BYTE>& out) {
                                     EXPECT_EQ(in.size(), 520u);
                                     out = {0x00, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
                                     return S_OK;
                                   });
  // Never freed here, because CeRapiInvoke releases the input itself.
  BYTE* input = platform::rapi::AllocInvokeBuffer(520);
  DWORD cbOut = 0;
  BYTE* out = nullptr;
  EXPECT_EQ(CeRapiInvoke(L"\\Windows\\INSTALLHELPER.DLL", L"GetFreeMemory", 520, input, &cbOut, &out, nullptr, 0),
            S_OK);
  ASSERT_EQ(cbOut, 8u);
  EXPECT_EQ(out[1], 0x10);
  platform::rapi::FreeInvokeBuffer(out);
  // The function name is registered, but for another library, so the pair is not found. The call
  // also resets out, which still pointed at the freed block.
  EXPECT_NE(CeRapiInvoke(L"other.dll", L"GetFreeMemory", 0, nullptr, &cbOut, &out, nullptr, 0), S_OK);
  EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Handlers survive the end of a session, so an empty one is set to remove this entry.
  platform::rapi::SetInvokeHandler(L"installHelper.dll", L"GetFreeMemory", nullptr);
}

TEST_F(Rapi, ShortcutsSpecialFoldersAndDeviceRecords) {
  wchar_t path[MAX_PATH];
  EXPECT_EQ(CeGetSpecialFolderPath(CSIDL_PROGRAMS, MAX_PATH, path), 28u);
  EXPECT_STREQ(path, L"\\Windows\\Start Menu\\Programs");
  // Five characters cannot hold the path, and 999 below is not in the folder table; both answer 0.
  EXPECT_EQ(CeGetSpecialFolderPath(CSIDL_PROGRAMS, 5, path), 0u);
  EXPECT_EQ(CeGetSpecialFolderPath(999, MAX_PATH, path), 0u);

  ASSERT_TRUE(CeCreateDirectory(L"\\Windows", nullptr));
  wchar_t link[] = L"\\Windows\\qv.lnk";
  wchar_t target[] = L"\\qv Prog\\qv_conn.exe";
  ASSERT_TRUE(CeSHCreateShortcut(link, target));
  std::ifstream lnk(device.path() / "Windows" / "qv.lnk");
  std::string text((std::istreambuf_iterator<char>(lnk)), {});
  // 20 characters of target plus the two quotes added for the space make 22.
  EXPECT_EQ(text, "22#\"\\qv Prog\\qv_conn.exe\"");
  EXPECT_FALSE(CeSHCreateShortcut(link, target)) << "an existing shortcut is not overwritten";

  CEOSVERSIONINFO v{};
  // CeGetVersionEx refuses the record unless its size is filled in first.
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(CeGetVersionEx(&v));
  EXPECT_EQ(v.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
  // Left uninitialised on purpose of the call: CeGetSystemInfo clears the whole record before
  // filling it.
  SYSTEM_INFO si;
  CeGetSystemInfo(&si);
  EXPECT_EQ(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_ARM);
  MEMORYSTATUS ms;
  CeGlobalMemoryStatus(&ms);
  EXPECT_EQ(ms.dwLength, sizeof(MEMORYSTATUS));
  // Holds as long as the file system under the scratch folder has free space, since that is what
  // is reported.
  EXPECT_GT(ms.dwAvailPhys, 0u);
}

// A storage with a configured free-space figure fills up as the link writes to it; the
// other storages and the unlimited main memory are not affected.
TEST_F(Rapi, AStorageWithAFreeSpaceFigureFillsUp) {
  using platform::PathNamespace;
  std::filesystem::create_directories(device.path() / "SD");
  // Must come before the files are opened, because CeCreateFile works out the storage once and
  // remembers it for the handle.
  platform::SetStorageCardNames({L"SD"});
  platform::SetFreeSpaceOverride(PathNamespace::Pocket, L"\\SD", 10);
  // Lower-case "\sd" must still be charged to the figure kept under "\SD".
  HANDLE card = CeCreateFile(L"\\sd\\a.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE main = CeCreateFile(L"\\a.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(card, INVALID_HANDLE_VALUE);
  ASSERT_NE(main, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  // The figure goes from 10 to 2, so the next 3 bytes are refused whole and the 2 after that bring
  // it to 0.
  EXPECT_TRUE(CeWriteFile(card, "12345678", 8, &n, nullptr));
  EXPECT_FALSE(CeWriteFile(card, "123", 3, &n, nullptr));
  EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(CeWriteFile(card, "12", 2, &n, nullptr)) << "what still fits is written";
  // Main memory has no figure, so 13 bytes go through although the card is full.
  EXPECT_TRUE(CeWriteFile(main, "1234567890123", 13, &n, nullptr));
  CeCloseHandle(card);
  CeCloseHandle(main);
  EXPECT_EQ(std::filesystem::file_size(device.path() / "SD" / "a.bin"), 10u);
  EXPECT_EQ(platform::FreeSpaceOverride(PathNamespace::Pocket, L"\\SD"), std::optional<ULONGLONG>(0));
  // Figures and card names are not part of the link state, so TearDown would leave them for later
  // tests.
  platform::ClearFreeSpaceOverrides(PathNamespace::Pocket);
  platform::SetStorageCardNames({});
}

TEST_F(Rapi, MovesAFileButNeverOverAnother) {
  // Both files are made straight on the host, so only the move itself goes through the link.
  std::ofstream(device.path() / "a.txt") << "a";
  std::ofstream(device.path() / "b.txt") << "b";
  EXPECT_FALSE(CeMoveFile(L"\\a.txt", L"\\b.txt"));
  EXPECT_EQ(CeGetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CeMoveFile(L"\\a.txt", L"\\c.txt"));
  EXPECT_TRUE(std::filesystem::exists(device.path() / "c.txt"));
  EXPECT_FALSE(std::filesystem::exists(device.path() / "a.txt"));
  // The source exists and could be moved, so the failure comes from the new name, which is checked
  // as a device path too.
  EXPECT_FALSE(CeMoveFile(L"\\c.txt", L"\\..\\outside.txt")) << "paths stay on the device";
}

}  // namespace
