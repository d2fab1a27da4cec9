// The link to the device: the session coming and going, copies that never leave half a
// file (full device, read-only file, device pulled away, cancel), registry values, cards.
#include <string>

#include "Tessaro/src/actions/PdaLink.h"
#include "Tessaro/src/actions/tests/install_fixture.h"
#include "kernel/device_folder.h"
#include "kernel/file_ops.h"
#include "kernel/registry.h"

namespace {

using PdaLinkTest = InstallFixture;

TEST_F(PdaLinkTest, TheMonitorReportsConnectLossAndReconnectOnceEach) {
  platform::rapi::DisconnectDevice();
  CPdaLink link;
  PdaConnectionMonitor monitor(link);
  using E = PdaConnectionMonitor::Event;
  EXPECT_EQ(monitor.Poll(100), E::None);  // nobody there: the wait times out
  EXPECT_NE(Log().find("WAIT_TIMEOUT"), std::string::npos);
  EXPECT_FALSE(link.IsInitialised());

  ASSERT_TRUE(platform::rapi::ConnectDevice(device_));
  EXPECT_EQ(monitor.Poll(100), E::Connected);
  EXPECT_EQ(monitor.Poll(100), E::None);
  EXPECT_TRUE(link.FolderExists("\\Windows", false));

  platform::rapi::DisconnectDevice();
  EXPECT_EQ(monitor.Poll(100), E::Disconnected);
  EXPECT_EQ(monitor.Poll(100), E::None);
  EXPECT_FALSE(link.FolderExists("\\Windows", false));

  ASSERT_TRUE(platform::rapi::ConnectDevice(device_));
  EXPECT_EQ(monitor.Poll(100), E::Reconnected);
  EXPECT_TRUE(link.FolderExists("\\Windows", false));
}

TEST_F(PdaLinkTest, CopiesInBlocksWithTheRangeOfTheFile) {
  CPdaLink link;
  ASSERT_TRUE(link.Connect(100));
  struct Case {
    size_t size;
    int upper;
    int steps;
  } cases[] = {{0, 5, 0}, {40960, 6, 1}, {100000, 7, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string bytes = Bytes(c.size, 'a');
    WriteAll(c_ / "Temp" / "src.bin", bytes);
    RecordingProgress progress;
    ASSERT_TRUE(link.CopyToPDA("C:\\Temp\\src.bin", "\\Windows\\dst.bin", &progress));
    EXPECT_EQ(ReadAll(device_ / "Windows" / "dst.bin"), bytes);
    ASSERT_FALSE(progress.ranges.empty());
    EXPECT_EQ(progress.ranges.back(), std::make_pair(1, c.upper));
    EXPECT_EQ(progress.steps, c.steps);
    EXPECT_TRUE(progress.visible);
  }
  EXPECT_EQ(DeviceFiles("Windows"), std::vector<std::string>{"dst.bin"});
  WriteAll(device_ / "My Documents" / "back.txt", "from the device");
  ASSERT_TRUE(link.CopyFromPDA("\\My Documents\\back.txt", "C:\\Temp\\back.txt", nullptr));
  EXPECT_EQ(ReadAll(c_ / "Temp" / "back.txt"), "from the device");
}

// Whatever stops a copy, the file on the device is the old one and no temporary is left.
TEST_F(PdaLinkTest, AStoppedCopyLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    std::function<void(RecordingProgress&)> midway;  // at the first block
    std::function<void(const fs::path&)> before;
    DWORD error;
  } cases[] = {
      {"cancel", [](RecordingProgress& p) { if (p.steps == 1) p.cancelled = true; }, nullptr, CPdaLink::kUserBreak},
      {"full device", nullptr,
       [](const fs::path&) { platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\", 50000); },
       ERROR_DISK_FULL},
      {"read-only file in the way", nullptr,
       [](const fs::path&) {
         platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
         ASSERT_TRUE(SetFileAttributes(L"\\Windows\\app.exe", FILE_ATTRIBUTE_READONLY));
       },
       ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(device_ / "Windows" / "app.exe", "old program");
    WriteAll(c_ / "Temp" / "app.exe", Bytes(100000, 'n'));
    if (c.before) c.before(device_);
    CPdaLink link;
    ASSERT_TRUE(link.Connect(100));
    RecordingProgress progress;
    progress.onStep = c.midway;
    EXPECT_FALSE(link.CopyToPDA("C:\\Temp\\app.exe", "\\Windows\\app.exe", &progress));
    EXPECT_EQ(link.LastErrorCode(), c.error);
    EXPECT_EQ(ReadAll(device_ / "Windows" / "app.exe"), "old program");
    EXPECT_EQ(DeviceFiles("Windows"), std::vector<std::string>{"app.exe"});
    platform::ClearFreeSpaceOverrides(platform::PathNamespace::Pocket);
    platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
    SetFileAttributes(L"\\Windows\\app.exe", FILE_ATTRIBUTE_NORMAL);
    link.Disconnect();
  }
  EXPECT_NE(Log().find("Userbreak while copy 1223"), std::string::npos);
}

TEST_F(PdaLinkTest, ADevicePulledAwayMidCopyLeavesTheOldFile) {
  WriteAll(device_ / "Windows" / "app.exe", "old program");
  WriteAll(c_ / "Temp" / "app.exe", Bytes(200000, 'n'));
  CPdaLink link;
  ASSERT_TRUE(link.Connect(100));
  RecordingProgress progress;
  progress.onStep = [](RecordingProgress& p) {
    if (p.steps == 2) platform::rapi::DisconnectDevice();
  };
  EXPECT_FALSE(link.CopyToPDA("C:\\Temp\\app.exe", "\\Windows\\app.exe", &progress));
  EXPECT_NE(link.LastErrorCode(), 0u);
  EXPECT_EQ(ReadAll(device_ / "Windows" / "app.exe"), "old program");
  // The temporary could not be removed while the device was away; the target is whole, and
  // the next copy writes over the stale temporary.
  ASSERT_TRUE(platform::rapi::ConnectDevice(device_));
  progress.onStep = nullptr;
  EXPECT_TRUE(link.CopyToPDA("C:\\Temp\\app.exe", "\\Windows\\app.exe", &progress));
  EXPECT_EQ(ReadAll(device_ / "Windows" / "app.exe"), Bytes(200000, 'n'));
  EXPECT_EQ(DeviceFiles("Windows"), std::vector<std::string>{"app.exe"});
}

TEST_F(PdaLinkTest, RegistryValuesByType) {
  CPdaLink link;
  ASSERT_TRUE(link.Connect(100));
  EXPECT_TRUE(link.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Sorvane", "Path", REG_SZ, "\\Programme\\Sorvane"));
  EXPECT_TRUE(link.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Sorvane", "Count", REG_DWORD, "42"));
  EXPECT_TRUE(link.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Sorvane", "Blob", 3, "ignored"));
  HKEY key;
  ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Sorvane", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  wchar_t text[64];
  DWORD type = 0, size = sizeof text;
  ASSERT_EQ(CeRegQueryValueEx(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(text), L"\\Programme\\Sorvane");
  DWORD number = 0;
  size = sizeof number;
  ASSERT_EQ(CeRegQueryValueEx(key, L"Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 42u);
  size = sizeof text;
  EXPECT_NE(CeRegQueryValueEx(key, L"Blob", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  CeRegCloseKey(key);
  EXPECT_TRUE(link.DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Sorvane"));
}

TEST_F(PdaLinkTest, StorageCardsFoldersAndFinds) {
  CPdaLink link;
  ASSERT_TRUE(link.Connect(100));
  std::vector<std::string> cards{"stale"};
  EXPECT_TRUE(link.EnumStorageCards(cards));
  EXPECT_TRUE(cards.empty());
  fs::create_directories(device_ / "SD Card");
  platform::SetStorageCardNames({L"SD Card"});
  EXPECT_TRUE(link.EnumStorageCards(cards));
  EXPECT_EQ(cards, std::vector<std::string>{"\\SD Card"});
  platform::SetStorageCardNames({});

  EXPECT_TRUE(link.EnsureFolder("\\Programme\\Sorvane\\Maps\\"));
  EXPECT_TRUE(fs::is_directory(device_ / "Programme" / "Sorvane" / "Maps"));
  WriteAll(device_ / "Programme" / "Sorvane" / "a.dat", "1");
  WriteAll(device_ / "Programme" / "Sorvane" / "Maps" / "b.dat", "2");
  std::vector<std::string> found;
  EXPECT_TRUE(link.FindFiles("\\Programme", "*.dat", found, true, 0));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"\\Programme\\Sorvane\\Maps\\b.dat", "\\Programme\\Sorvane\\a.dat"}));
  EXPECT_TRUE(link.FileExists("\\Programme\\Sorvane\\a.dat"));
  EXPECT_EQ(link.GetFileSize("\\Programme\\Sorvane\\a.dat"), 1u);
  EXPECT_FALSE(link.FileExists("\\Programme\\none.dat"));
}

}  // namespace
