// The device side of an install run on an emulated device folder: files, folders, registry
// values, shortcuts, custom-install calls and Today items; a storage card and a card reader
// as targets; the refusal while the key program runs; and faults that stop the run with
// the old files whole.
#include <map>
#include <set>
#include <string>

#include "Tessaro/src/actions/PdaInstall.h"
#include "Tessaro/src/actions/tests/install_fixture.h"
#include "base/codepage.h"
#include "kernel/device_folder.h"
#include "kernel/file_ops.h"
#include "kernel/registry.h"

namespace {

std::wstring TextOf(const std::vector<BYTE>& input) {
  std::wstring s;
  for (size_t i = 0; i + 1 < input.size(); i += 2) {
    wchar_t c = static_cast<wchar_t>(input[i] | (input[i + 1] << 8));
    if (!c) break;
    s += c;
  }
  return s;
}

class PdaInstallTest : public InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    using platform::rapi::SetInvokeHandler;
    // The support library: free memory from the device's storage figures, running programs
    // from a list the test keeps.
    SetInvokeHandler(L"installHelper.dll", L"GetFreeMemory", [](const std::vector<BYTE>& in, std::vector<BYTE>& out) {
      platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
      ULARGE_INTEGER free{};
      GetDiskFreeSpaceEx(TextOf(in).c_str(), &free, nullptr, nullptr);
      DWORD values[2] = {static_cast<DWORD>(std::min<ULONGLONG>(free.QuadPart, 0xFFFFFFFFu)), 0};
      out.assign(reinterpret_cast<BYTE*>(values), reinterpret_cast<BYTE*>(values) + sizeof values);
      return S_OK;
    });
    SetInvokeHandler(L"installHelper.dll", L"IsProcessRunning", [this](const std::vector<BYTE>& in, std::vector<BYTE>&) {
      return running_.count(TextOf(in)) ? HRESULT(1) : HRESULT(0);
    });
    SetInvokeHandler(L"SorvaneToday.dll", L"SetupPDAChanged", [this](const std::vector<BYTE>&, std::vector<BYTE>&) {
      ++todayReloads_;
      todayKeyAtReload_.push_back(RegValue(L"Software\\Microsoft\\Today\\Items\\\"Sorvane\"", L"DLL"));
      return S_OK;
    });
    SetInvokeHandler(L"setup.dll", L"Install", [this](const std::vector<BYTE>&, std::vector<BYTE>&) {
      ++customCalls_;
      return S_OK;
    });
    ASSERT_TRUE(link_.Connect(100));
    doc_.appDir = "C:\\Program Files\\Sorvane\\";
    WriteAll(c_ / "Temp" / "set" / "Sorvane.exe", Bytes(90000, 'p'));
    WriteAll(c_ / "Temp" / "set" / "alps.map", Bytes(3000, 'a'));
    WriteAll(c_ / "Temp" / "set" / "today.dll", Bytes(2000, 't'));
    WriteAll(device_ / "Windows" / "old.dll", "old");
    install_.SetTodayPause(0);
  }
  void TearDown() override {
    using platform::rapi::SetInvokeHandler;
    for (auto [lib, fn] : {std::pair{L"installHelper.dll", L"GetFreeMemory"}, {L"installHelper.dll", L"IsProcessRunning"},
                           {L"SorvaneToday.dll", L"SetupPDAChanged"}, {L"setup.dll", L"Install"}})
      SetInvokeHandler(lib, fn, {});
    platform::SetStorageCardNames({});
    InstallFixture::TearDown();
  }

  static InstallAction Device(int type) {
    InstallAction a;
    a.actionType = type;
    a.destType = kDestPDA;
    return a;
  }
  static InstallAction CopyAction(const std::string& name, const std::string& destFolder, int mode = 0) {
    InstallAction a = Device(kActionCopy);
    a.SetSrcPath("C:\\Temp\\set\\");
    a.srcName = name;
    a.SetDestPath(destFolder);
    a.destName = name;
    a.override = mode;
    return a;
  }
  // The document of a full device install.
  void FullDocument() {
    InstallAction del = Device(kActionDelete);
    del.SetSrcPath("\\Windows\\");
    del.srcName = "old.dll";
    InstallAction lnk = Device(kActionShortcut);
    lnk.SetSrcPath("@PROGRAMS@\\\\");  // the document's second backslash gives the separator
    lnk.srcName = "Sorvane.lnk";
    lnk.SetDestPath("\\Programme\\Sorvane\\");
    lnk.destName = "Sorvane.exe";
    InstallAction reg = Device(kActionRegistry);
    reg.key = "Software\\Sorvane";
    reg.subKey = "InstallDir";
    reg.type = REG_SZ;
    reg.value = "\\Programme\\Sorvane";
    InstallAction custom = Device(kActionCustomInstall);
    custom.processname = "\\Programme\\Sorvane\\setup.dll";
    custom.functionname = "Install";
    InstallAction today = Device(kActionTodayItem);
    today.todayName = "Sorvane";
    today.SetSrcPath("C:\\Temp\\set\\");
    today.srcName = "today.dll";
    today.SetDestPath("\\Windows\\");
    today.destName = "SorvaneToday.dll";
    doc_.actions = {del,
                    CopyAction("Sorvane.exe", "\\Programme\\Sorvane\\"),
                    CopyAction("alps.map", "@MEMORYCARD@\\Sorvane\\Maps\\"),
                    lnk,
                    reg,
                    custom,
                    today};
  }
  std::wstring RegValue(const std::wstring& key, const std::wstring& name) {
    HKEY k;
    if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return L"<no key>";
    BYTE data[600] = {0};
    DWORD type = 0, size = sizeof data - 2;
    LONG r = CeRegQueryValueEx(k, name.c_str(), nullptr, &type, data, &size);
    CeRegCloseKey(k);
    if (r != ERROR_SUCCESS) return L"<none>";
    if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    return reinterpret_cast<wchar_t*>(data);
  }
  std::wstring Shown() {
    const auto& boxes = platform::ui::ShownMessageBoxes();
    return boxes.empty() ? L"" : boxes.back().text;
  }

  CInstDoc doc_;
  CPdaLink link_;
  PdaInstall install_{doc_, link_};
  std::set<std::wstring> running_;
  int todayReloads_ = 0;
  int customCalls_ = 0;
  std::vector<std::wstring> todayKeyAtReload_;
};

TEST_F(PdaInstallTest, AFullRunPutsFilesRegistryShortcutsAndTheTodayItemOnTheDevice) {
  FullDocument();
  RecordingProgress progress;
  ASSERT_TRUE(install_.InstallPDA(progress, "\\", true)) << std::string(platform::WideToAnsi(Shown()));
  EXPECT_FALSE(fs::exists(device_ / "Windows" / "old.dll"));
  EXPECT_EQ(ReadAll(device_ / "Programme" / "Sorvane" / "Sorvane.exe"), Bytes(90000, 'p'));
  EXPECT_EQ(ReadAll(device_ / "Sorvane" / "Maps" / "alps.map"), Bytes(3000, 'a')) << "main memory as the card";
  EXPECT_EQ(ReadAll(device_ / "Windows" / "Start Menu" / "Programs" / "Sorvane.lnk"),
            "30#\\Programme\\Sorvane\\Sorvane.exe");
  EXPECT_EQ(RegValue(L"Software\\Sorvane", L"InstallDir"), L"\\Programme\\Sorvane");
  EXPECT_EQ(customCalls_, 1);
  const std::wstring item = L"Software\\Microsoft\\Today\\Items\\\"Sorvane\"";
  EXPECT_EQ(RegValue(item, L"Type"), L"4");
  EXPECT_EQ(RegValue(item, L"Enabled"), L"1");
  EXPECT_EQ(RegValue(item, L"Options"), L"0");
  EXPECT_EQ(RegValue(item, L"DLL"), L"\\Windows\\SorvaneToday.dll");
  EXPECT_EQ(ReadAll(device_ / "Windows" / "SorvaneToday.dll"), Bytes(2000, 't'));
  EXPECT_EQ(todayReloads_, 1) << "a new library: one reload, after registering";
  EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(),
                      "Kopiere Datei \\Programme\\Sorvane\\Sorvane.exe auf PDA"),
            progress.texts.end());
  const std::string log = Log();
  for (const char* record : {"START deleting files on PDA", "START copy files PDA", "FINISH copy files PDA",
                             "START shortCutsPDA", "Creating today item Sorvane dll=\\Windows\\SorvaneToday.dll"})
    EXPECT_NE(log.find(record), std::string::npos) << record;
  EXPECT_EQ(log.find("shortcut exist"), std::string::npos);
}

TEST_F(PdaInstallTest, AnExistingTodayItemIsUnregisteredReloadedAndRegisteredAgain) {
  FullDocument();
  doc_.actions = {doc_.actions.back()};
  WriteAll(device_ / "Windows" / "SorvaneToday.dll", "old item");
  link_.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Today\\Items\\\"Sorvane\"", "DLL", REG_SZ, "stale");
  RecordingProgress progress;
  ASSERT_TRUE(install_.InstallPDA(progress, "\\", true));
  EXPECT_EQ(todayReloads_, 2);
  EXPECT_EQ(todayKeyAtReload_,
            (std::vector<std::wstring>{L"<no key>", L"\\Windows\\SorvaneToday.dll"}));
  EXPECT_EQ(ReadAll(device_ / "Windows" / "SorvaneToday.dll"), Bytes(2000, 't'));
}

TEST_F(PdaInstallTest, ATodayItemWhoseLibraryDidNotCopyIsNotRegistered) {
  FullDocument();
  doc_.actions = {doc_.actions.back()};
  fs::remove(c_ / "Temp" / "set" / "today.dll");
  doc_.actions[0].srcName = "today.dll";  // no file behind it
  RecordingProgress progress;
  EXPECT_FALSE(install_.InstallPDA(progress, "\\", true));
  EXPECT_EQ(RegValue(L"Software\\Microsoft\\Today\\Items\\\"Sorvane\"", L"DLL"), L"<no key>");
  EXPECT_EQ(todayReloads_, 0);
  EXPECT_EQ(Shown().find(L"File copy (\\Windows\\SorvaneToday.dll) to PDA failed\n"), 0u);
}

TEST_F(PdaInstallTest, AStorageCardInTheDeviceOrACardReaderTakesTheCardFiles) {
  fs::create_directories(device_ / "Storage Card");
  platform::SetStorageCardNames({L"Storage Card"});
  FullDocument();
  RecordingProgress progress;
  ASSERT_TRUE(install_.InstallPDA(progress, "\\Storage Card", true));
  EXPECT_EQ(ReadAll(device_ / "Storage Card" / "Sorvane" / "Maps" / "alps.map"), Bytes(3000, 'a'));

  // A card in the PC's reader: only the copies, onto the card; nothing on the device.
  fs::create_directories(root_.path() / "reader");
  platform::SetDriveFolder(L'E', root_.path() / "reader");
  fs::remove_all(device_ / "Programme");
  WriteAll(device_ / "Windows" / "old.dll", "old");
  CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Sorvane");
  customCalls_ = 0;
  ASSERT_TRUE(install_.InstallPDA(progress, "E:\\", false));
  EXPECT_EQ(ReadAll(root_.path() / "reader" / "Sorvane" / "Maps" / "alps.map"), Bytes(3000, 'a'));
  // The device's own program files have no place on a card: they land neither at the card's
  // root nor in a folder at the root of the PC's drive.
  EXPECT_FALSE(fs::exists(c_ / "Programme"));
  EXPECT_FALSE(fs::exists(root_.path() / "reader" / "Programme"));
  EXPECT_TRUE(fs::exists(device_ / "Windows" / "old.dll"));
  EXPECT_EQ(RegValue(L"Software\\Sorvane", L"InstallDir"), L"<no key>");
  EXPECT_EQ(customCalls_, 0);
  platform::SetDriveFolder(L'E', {});
}

TEST_F(PdaInstallTest, TheInstallIsRefusedWhileTheKeyProgramRuns) {
  FullDocument();
  doc_.keyFilePDA = "Sorvane.exe";
  running_.insert(L"Sorvane.exe");
  RecordingProgress progress;
  EXPECT_FALSE(install_.InstallPDA(progress, "\\", true));
  EXPECT_EQ(Shown(), L"Die zu installierende Anwendung (Sorvane.exe) l\u00e4uft auf Ihrem PDA. Bitte beenden Sie "
                     L"diese und starten Sie die Installation erneut.");
  EXPECT_TRUE(fs::exists(device_ / "Windows" / "old.dll")) << "nothing done";
  running_.clear();
  EXPECT_TRUE(install_.InstallPDA(progress, "\\", true));

  // A device gone before the question is asked: reported, not thrown out of the run.
  platform::rapi::DisconnectDevice();
  platform::ui::ClearShownMessageBoxes();
  EXPECT_FALSE(install_.InstallPDA(progress, "\\", true));
  EXPECT_EQ(platform::ui::ShownMessageBoxes().size(), 1u);
}

// Copies asked for, but none is meant for this device (or this card before the device is
// known): the run is a failure the user is told about, and nothing is touched.
TEST_F(PdaInstallTest, ARunThatWouldCopyNothingItWasAskedToFails) {
  FullDocument();
  for (auto& action : doc_.actions) action.targetArchitecture = "MIPS";
  doc_.deviceInfo.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  const struct {
    const char* card;
    bool toDevice;
    const wchar_t* message;
  } kCases[] = {{"\\", true, L"No file of the install set is meant for this device"},
                {"C:\\Card\\", false, L"None of the install set's files is meant for C:\\Card\\"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.card);
    platform::ui::ClearShownMessageBoxes();
    RecordingProgress progress;
    EXPECT_FALSE(install_.InstallPDA(progress, c.card, c.toDevice));
    ASSERT_EQ(platform::ui::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ui::ShownMessageBoxes()[0].text.rfind(c.message, 0), 0u);
    EXPECT_TRUE(fs::exists(device_ / "Windows" / "old.dll")) << "the delete list did not run";
  }
}

TEST_F(PdaInstallTest, PrepareCopiesTheHelperAndRecordsTheFreeMemoryOfEveryStore) {
  doc_.deviceInfo.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  WriteAll(c_ / "Setup" / "src" / "installHelper_ARM.dll", "helper");
  fs::create_directories(device_ / "SD");
  platform::SetStorageCardNames({L"SD"});
  platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\", 4000000);
  platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\SD", 900000);
  install_.preparePDASetup(nullptr);
  EXPECT_EQ(ReadAll(device_ / "My Documents" / "installHelper.dll"), "helper");
  EXPECT_EQ(doc_.FreeMemoryOf("\\"), 4000000u - 6u) << "less the helper just copied";
  EXPECT_EQ(doc_.FreeMemoryOf("\\SD"), 900000u);
  EXPECT_NE(Log().find("memory status \\SD=900000"), std::string::npos);

  // A store too large for the helper's 32 bits is logged as unknown, not as 4294967295.
  platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\SD", 5ull << 30);
  install_.preparePDASetup(nullptr);
  EXPECT_NE(Log().find("memory status \\SD=unknown"), std::string::npos);
  EXPECT_EQ(Log().find("4294967295"), std::string::npos);

  fs::remove(c_ / "Setup" / "src" / "installHelper_ARM.dll");
  try {
    install_.preparePDASetup(nullptr);
    ADD_FAILURE() << "no helper to copy";
  } catch (const CInstDoc::INST_ERROR& e) {
    EXPECT_EQ(e.text, "File copy (\\My Documents\\installHelper.dll) to PDA failed");
  }
}

// Each fault stops the run with a message; the file that was there is still whole and the
// lists after the copy list are not run.
TEST_F(PdaInstallTest, FaultsStopTheRunAndLeaveTheOldFileWhole) {
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void(RecordingProgress&)> midway;
    const wchar_t* message;
    bool temporaryStays = false;  // a device gone cannot be cleaned up; the next copy writes over it
  } cases[] = {
      {"full device",
       [] { platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\", 60000); }, nullptr,
       L"There is not enough space on the disk."},
      {"read-only file in the way",
       [] {
         platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
         SetFileAttributes(L"\\Programme\\Sorvane\\Sorvane.exe", FILE_ATTRIBUTE_READONLY);
       },
       nullptr, L"Access is denied."},
      {"device pulled away", nullptr,
       [](RecordingProgress& p) {  // after the program's second block
         if (!p.texts.empty() && p.texts.back().find("Sorvane.exe auf PDA") != std::string::npos && p.pos == 2)
           platform::rapi::DisconnectDevice();
       },
       L"File copy (\\Programme\\Sorvane\\Sorvane.exe) to PDA failed", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FullDocument();
    WriteAll(device_ / "Programme" / "Sorvane" / "Sorvane.exe", "old program");
    if (c.before) c.before();
    platform::ui::ClearShownMessageBoxes();
    RecordingProgress progress;
    progress.onStep = c.midway;
    EXPECT_FALSE(install_.InstallPDA(progress, "\\", true));
    EXPECT_NE(Shown().find(c.message), std::wstring::npos) << platform::WideToAnsi(Shown());
    EXPECT_EQ(ReadAll(device_ / "Programme" / "Sorvane" / "Sorvane.exe"), "old program");
    const std::vector<std::string> left = c.temporaryStays ? std::vector<std::string>{"Sorvane.exe", "Sorvane.exe.~tmp"}
                                                           : std::vector<std::string>{"Sorvane.exe"};
    EXPECT_EQ(DeviceFiles("Programme/Sorvane"), left);
    ASSERT_TRUE(platform::rapi::ConnectDevice(device_));
    EXPECT_EQ(RegValue(L"Software\\Sorvane", L"InstallDir"), L"<no key>");
    platform::ClearFreeSpaceOverrides(platform::PathNamespace::Pocket);
    platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
    SetFileAttributes(L"\\Programme\\Sorvane\\Sorvane.exe", FILE_ATTRIBUTE_NORMAL);
    for (const auto& e : fs::directory_iterator(device_ / "Programme" / "Sorvane"))
      if (e.path().extension() == ".~tmp") fs::remove(e.path());
  }
}

}  // namespace
