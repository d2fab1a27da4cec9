// The PC side of an install run on a scratch drive C:: the copy modes checked with `diff -r`
// and file times, INI values, shortcuts through the Shell Folders key, a failing copy, a
// cancel by Escape in the progress window, and the run's log.
#include <cstdlib>
#include <string>

#include "Tessaro/src/actions/PcInstall.h"
#include "Tessaro/src/actions/WindowProgress.h"
#include "Tessaro/src/actions/tests/install_fixture.h"
#include "gdi/surface.h"
#include "host/headless.h"
#include "kernel/file_ops.h"
#include "kernel/registry.h"
#include "ui/message_loop.h"
#include "ui/tooltip.h"

namespace {

using namespace std::chrono_literals;

class PcInstallTest : public InstallFixture {
 protected:
  static void SetUpTestSuite() { platform::gdi::SetScreenSize(640, 480); }
  void SetUp() override {
    InstallFixture::SetUp();
    doc_.appDir = "C:\\Program Files\\Sorvane\\";
  }
  InstallAction Copy(const std::string& name, int mode, const std::string& destFolder = "@FS_APPDIR@\\") {
    InstallAction a;
    a.actionType = kActionCopy;
    a.destType = kDestPC;
    a.override = mode;
    a.SetSrcPath("C:\\Temp\\set\\");
    a.srcName = name;
    a.SetDestPath(destFolder);
    a.destName = name;
    return a;
  }
  fs::path Src(const std::string& name) { return c_ / "Temp" / "set" / name; }
  fs::path Dst(const std::string& name) { return c_ / "Program Files" / "Sorvane" / name; }
  static void SetTime(const fs::path& p, fs::file_time_type t) { fs::last_write_time(p, t); }
  bool Run(InstallProgress& progress) {
    PcInstall install(doc_);
    return install.InstallPC(progress);
  }
  void SetShellFolder(HKEY root, const wchar_t* name, const std::wstring& folder) {
    HKEY key;
    DWORD disposition;
    ASSERT_EQ(RegCreateKeyEx(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  CInstDoc doc_;
};

TEST_F(PcInstallTest, AFreshInstallCopiesTheWholeTreeWithItsTimes) {
  WriteAll(Src("Sorvane.exe"), Bytes(70000, 'x'));
  WriteAll(Src("maps/alps.map"), Bytes(5000, 'm'));
  WriteAll(Src("readme.txt"), "read me");
  const auto when = fs::file_time_type::clock::now() - 48h;
  SetTime(Src("Sorvane.exe"), when);
  doc_.actions = {Copy("Sorvane.exe", kOverrideKeep), Copy("readme.txt", kOverrideVersion),
                  Copy("alps.map", kOverrideNewer, "@FS_APPDIR@\\maps\\")};
  doc_.actions[2].SetSrcPath("C:\\Temp\\set\\maps\\");
  RecordingProgress progress;
  ASSERT_TRUE(Run(progress));
  // A missing target is copied whatever the mode.
  const std::string diff = "diff -r '" + (c_ / "Temp" / "set").string() + "' '" + Dst("").string() + "'";
  EXPECT_EQ(std::system(diff.c_str()), 0);
  EXPECT_EQ(fs::last_write_time(Dst("Sorvane.exe")), fs::last_write_time(Src("Sorvane.exe")));
  // The status names the target, not the source.
  EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(),
                      "Kopiere Datei C:\\Program Files\\Sorvane\\maps\\alps.map"),
            progress.texts.end());
  const std::string log = Log();
  for (const char* record : {"START deleting files", "START copy files", "FINISH copy files",
                             "copy file\n\tC:\\Temp\\set\\Sorvane.exe to\n\tC:\\Program Files\\Sorvane\\Sorvane.exe",
                             "START create shortcuts", "FINISH create set INI values "})
    EXPECT_NE(log.find(record), std::string::npos) << record;
}

// One existing target per case: which modes replace it.
TEST_F(PcInstallTest, CopyModesOnAnExistingTarget) {
  enum Age { Older, Same, Newer };
  struct Case {
    int mode;
    Age target;
    int answer;  // for the question of mode 1
    bool replaced;
    const char* record;
  } cases[] = {
      {kOverrideAlways, Newer, 0, true, "copy file (override existing)"},
      {kOverrideAsk, Older, IDYES, true, "copy file (user verifyed)"},
      {kOverrideAsk, Older, IDNO, false, nullptr},
      {kOverrideVersion, Older, 0, false, "*** not supported***"},
      {kOverrideNewer, Older, 0, true, "copy file (src is newer)"},
      {kOverrideNewer, Same, 0, false, nullptr},
      {kOverrideNewer, Newer, 0, false, nullptr},
      {kOverrideKeep, Older, 0, false, "exist do nothing"},
      {7, Older, 0, false, nullptr},
  };
  const auto now = fs::file_time_type::clock::now();
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " age " + std::to_string(c.target));
    fs::remove_all(Dst(""));
    WriteAll(Src("data.cup"), "new waypoints");
    WriteAll(Dst("data.cup"), "old waypoints");
    SetTime(Src("data.cup"), now - 24h);
    const auto targetTime = c.target == Older ? now - 48h : c.target == Same ? now - 24h : now - 1h;
    SetTime(Dst("data.cup"), targetTime);
    doc_.actions = {Copy("data.cup", c.mode)};
    platform::ui::ClearShownMessageBoxes();
    if (c.answer) platform::ui::PushMessageBoxAnswer(c.answer);
    RecordingProgress progress;
    ASSERT_TRUE(Run(progress));
    EXPECT_EQ(ReadAll(Dst("data.cup")), c.replaced ? "new waypoints" : "old waypoints");
    EXPECT_EQ(fs::last_write_time(Dst("data.cup")), c.replaced ? now - 24h : targetTime);
    if (c.answer) {
      ASSERT_EQ(platform::ui::ShownMessageBoxes().size(), 1u);
      const std::wstring q = platform::ui::ShownMessageBoxes()[0].text;
      EXPECT_EQ(q.find(L"Die Datei\n\tdata.cup: "), 0u) << "target first";
      EXPECT_NE(q.find(L"durch\n\tdata.cup: "), std::wstring::npos);
    }
    if (c.record) { EXPECT_NE(Log().find(c.record), std::string::npos); }
  }
}

TEST_F(PcInstallTest, AReadOnlyTargetLosesTheFlagAndIsReplacedOnlyWhenTheModeSaysSo) {
  for (int mode : {kOverrideKeep, kOverrideAlways}) {
    SCOPED_TRACE(mode);
    WriteAll(Src("app.ini"), "new");
    WriteAll(Dst("app.ini"), "old");
    ASSERT_TRUE(SetFileAttributes(L"C:\\Program Files\\Sorvane\\app.ini", FILE_ATTRIBUTE_READONLY));
    doc_.actions = {Copy("app.ini", mode)};
    RecordingProgress progress;
    ASSERT_TRUE(Run(progress));
    EXPECT_EQ(ReadAll(Dst("app.ini")), mode == kOverrideKeep ? "old" : "new");
    EXPECT_EQ(GetFileAttributes(L"C:\\Program Files\\Sorvane\\app.ini") & FILE_ATTRIBUTE_READONLY, 0u);
  }
}

TEST_F(PcInstallTest, AFailedCopyIsShownStopsTheRunAndKeepsWhatWasDone) {
  WriteAll(Src("one.txt"), "1");
  InstallAction ini;
  ini.actionType = kActionIni;
  ini.SetDestPath("@FS_APPDIR@\\");
  ini.destName = "host.ini";
  ini.section = "Paths";
  ini.key = "Maps";
  ini.value = "@FS_APPDIR@\\maps";
  InstallAction gone = Copy("missing.txt", kOverrideAlways);
  InstallAction del = Copy("old.txt", 0);
  del.actionType = kActionDelete;
  doc_.actions = {Copy("one.txt", kOverrideAlways), gone, ini, del};
  RecordingProgress progress;
  HCURSOR before = GetCursor();
  EXPECT_FALSE(Run(progress));
  EXPECT_EQ(GetCursor(), before) << "the wait cursor goes with the run";
  EXPECT_EQ(ReadAll(Dst("one.txt")), "1");
  EXPECT_FALSE(fs::exists(Dst("host.ini"))) << "the INI list comes after the failing copy";
  ASSERT_EQ(platform::ui::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(platform::ui::ShownMessageBoxes()[0].text.find(
                L"copy of C:\\Temp\\set\\missing.txt to C:\\Program Files\\Sorvane\\missing.txt failed (2)\n"),
            0u);
  const std::string log = Log();
  EXPECT_NE(log.find("file C:\\Temp\\set\\missing.txt exist 0"), std::string::npos);
  EXPECT_NE(log.find("error deleting file C:\\Temp\\set\\old.txt"), std::string::npos) << "and the run went on";

  doc_.actions = {ini};
  ASSERT_TRUE(Run(progress));
  EXPECT_EQ(ReadAll(Dst("host.ini")), "[Paths]\r\nMaps=C:\\Program Files\\Sorvane\\maps\r\n");
}

// An unknown folder is skipped, logged and named to the user; the other steps go on.
TEST_F(PcInstallTest, ShortcutsGoToTheShellFolderAndAnUnknownFolderIsSkippedAndShown) {
  SetShellFolder(HKEY_CURRENT_USER, L"Programs", L"C:\\Menu\\Programs");
  SetShellFolder(HKEY_LOCAL_MACHINE, L"CommonDesktop", L"C:\\Users\\Desktop");
  // A desktop names the folders of all users "Common " + the name.
  SetShellFolder(HKEY_LOCAL_MACHINE, L"Common Programs", L"C:\\Users\\All\\Programs");
  fs::create_directories(c_ / "Menu" / "Programs");
  fs::create_directories(c_ / "Users" / "Desktop");
  fs::create_directories(c_ / "Users" / "All" / "Programs");
  auto shortcut = [](const char* folder, bool allUsers) {
    InstallAction a;
    a.actionType = kActionShortcut;
    a.srcPath = folder;
    a.srcName = "Sorvane.exe";
    a.SetDestPath("@FS_APPDIR@\\");
    a.destName = "Sorvane.exe";
    a.forAllUsers = allUsers;
    return a;
  };
  doc_.actions = {shortcut("Programs\\", false), shortcut("Desktop\\", true), shortcut("QuickLaunch\\", false),
                  shortcut("Programs", true)};
  RecordingProgress progress;
  platform::ui::ClearShownMessageBoxes();
  platform::ui::PushMessageBoxAnswer(IDOK);
  ASSERT_TRUE(Run(progress));
  ASSERT_EQ(platform::ui::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(platform::ui::ShownMessageBoxes()[0].text.find(L"Sorvane.exe (QuickLaunch\\)"), std::wstring::npos);
  EXPECT_NE(Log().find("shortcut Sorvane.exe to Sorvane.exe not made"), std::string::npos);
  EXPECT_TRUE(fs::exists(c_ / "Users" / "All" / "Programs" / "Sorvane.lnk")) << "all users: Common Programs";
  const std::string target = "C:\\Program Files\\Sorvane\\Sorvane.exe";
  EXPECT_EQ(ReadAll(c_ / "Menu" / "Programs" / "Sorvane.lnk"), std::to_string(target.size()) + "#" + target);
  EXPECT_TRUE(fs::exists(c_ / "Users" / "Desktop" / "Sorvane.lnk")) << "all users: CommonDesktop";
  EXPECT_FALSE(fs::exists(c_ / "Sorvane.lnk")) << "no folder, no link at the drive root";
  EXPECT_NE(Log().find("shell folder QuickLaunch unknown"), std::string::npos);
  EXPECT_EQ(progress.texts.front(), "Lege Shortcut f\xfcr Sorvane.exe an.");
  platform::ui::PushMessageBoxAnswer(IDOK);
  ASSERT_TRUE(Run(progress)) << "an existing link is replaced";
}

TEST_F(PcInstallTest, EscapeInTheProgressWindowCancelsTheCopies) {
  platform::host::HeadlessOptions options;
  options.screenshotFolder = fs::current_path() / "shots";
  fs::create_directories(options.screenshotFolder);
  platform::host::HeadlessHost host(options);
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) WriteAll(Src(name), Bytes(1000, name[0]));
  doc_.actions = {Copy("a.bin", 0), Copy("b.bin", 0), Copy("c.bin", 0)};
  WindowProgress progress(nullptr, L"Sorvane Setup", true);
  progress.SetLineCount(2);
  progress.Show();
  progress.Window().SetFocus();
  platform::ui::KeyPress(VK_ESCAPE);  // pressed while the first file copies
  EXPECT_FALSE(Run(progress));
  EXPECT_TRUE(progress.IsCancelled());
  EXPECT_TRUE(fs::exists(Dst("a.bin")));
  EXPECT_FALSE(fs::exists(Dst("c.bin")));
  host.RunPending();
  EXPECT_TRUE(host.Screenshot("tessaro_pc_install_cancelled.png"));
  EXPECT_NE(Log().find("Userbreak while copy 1223"), std::string::npos);
}

}  // namespace
