#include <gtest/gtest.h>

#include "base/last_error.h"
#include "base/locale_info.h"
#include "device_fixture.h"
#include "kernel/desktop_folder.h"
#include "kernel/file_ops.h"
#include "kernel/free_space.h"
#include "kernel/registry.h"
#include "kernel/system_info.h"
#include "kernel/wide_text.h"

using namespace kfiles;
using platform::PathNamespace;

namespace {

class DesktopPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = MakeScratch("desk");
    usb_ = scratch_ / "usb";
    fs::create_directories(scratch_ / "desk" / "drive_c" / "Windows");
    fs::create_directories(usb_);
    WriteText(scratch_ / "desk" / "drives.conf",
              "# test desktop\nC=drive_c\nd=" + usb_.string() +
                  "\nTemp=C:\\Tmp\\\nProgram=C:\\Apps\\Sorvane\nprofile=C:\\Apps\\Sorvane\\app.ini\n");
    ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
    platform::SetProcessNamespace(PathNamespace::Desktop);
    c_ = scratch_ / "desk" / "drive_c";
  }
  void TearDown() override {
    platform::SetProcessNamespace(PathNamespace::Pocket);
    fs::remove_all(scratch_);
  }
  fs::path scratch_, usb_, c_;
};

TEST_F(DesktopPaths, DriveLettersAndTheCurrentFolderMapToHostFolders) {
  struct Case {
    std::wstring path;
    fs::path expected;
  } cases[] = {
      {L"C:\\Windows\\x.ini", c_ / "Windows" / "x.ini"},
      {L"c:/WINDOWS/x.ini", c_ / "Windows" / "x.ini"},
      {L"D:\\flights\\a.igc", usb_ / "flights" / "a.igc"},
      {L"x.txt", c_ / "Apps" / "Sorvane" / "x.txt"},  // the program folder is the first current folder
      {L"bin\\..\\y.txt", c_ / "Apps" / "Sorvane" / "y.txt"},
      {L"\\top.txt", c_ / "top.txt"},
      {L"C:sub\\z", c_ / "Apps" / "Sorvane" / "sub" / "z"},
      {L"D:rel", usb_ / "rel"},  // another drive's relative path starts at its root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.path));
    auto host = platform::ToHostPath(c.path);
    ASSERT_TRUE(host.has_value()) << GetLastError();
    EXPECT_EQ(*host, c.expected);
  }
}

TEST_F(DesktopPaths, RefusesLeavingADriveAndUnknownDrives) {
  struct Case {
    std::wstring path;
    DWORD error;
  } cases[] = {
      {L"C:\\..\\x", ERROR_BAD_PATHNAME},
      {L"..\\..\\..\\..\\etc\\passwd", ERROR_BAD_PATHNAME},
      {L"\\\\server\\share\\x", ERROR_BAD_PATHNAME},
      {platform::Utf8ToWide(usb_.string() + "/x"), ERROR_BAD_PATHNAME},
      {L"E:\\x", ERROR_PATH_NOT_FOUND},
      {L"1:\\x", ERROR_BAD_PATHNAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.path));
    SetLastError(0);
    EXPECT_FALSE(platform::ToHostPath(c.path).has_value());
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(DesktopPaths, CurrentFolderFollowsSetCurrentDirectory) {
  wchar_t buffer[MAX_PATH];
  ASSERT_GT(GetCurrentDirectory(MAX_PATH, buffer), 0u);
  EXPECT_STREQ(buffer, L"C:\\Apps\\Sorvane");
  EXPECT_EQ(GetCurrentDirectory(3, buffer), 16u);  // too small: the size needed

  ASSERT_TRUE(SetCurrentDirectory(L"c:\\windows\\"));
  GetCurrentDirectory(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, L"C:\\windows");
  EXPECT_EQ(*platform::ToHostPath(L"a.ini"), c_ / "Windows" / "a.ini");

  EXPECT_FALSE(SetCurrentDirectory(L"C:\\missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(DesktopPaths, SpecialFoldersExistAndTheRegistryNamesThem) {
  EXPECT_EQ(platform::SpecialFolderPath(platform::SpecialFolder::Temp), L"C:\\Tmp\\");
  EXPECT_EQ(platform::SpecialFolderPath(platform::SpecialFolder::Windows), L"C:\\Windows\\");
  wchar_t temp[MAX_PATH];
  ASSERT_EQ(GetTempPath(MAX_PATH, temp), 7u);
  EXPECT_STREQ(temp, L"C:\\Tmp\\");
  EXPECT_TRUE(fs::is_directory(c_ / "Tmp"));
  EXPECT_TRUE(fs::is_directory(c_ / "Users" / "Pilot" / "Documents"));

  HKEY key;
  wchar_t value[MAX_PATH];
  DWORD size = sizeof(value);
  // The user's folders under the user's key, those of all users under the machine's; each
  // folder exists, so a shortcut can be put there at once.
  const struct {
    HKEY root;
    const wchar_t* name;
    const wchar_t* path;
    fs::path host;
  } kShellFolders[] = {
      {HKEY_CURRENT_USER, L"Personal", L"C:\\Users\\Pilot\\Documents", c_ / "Users" / "Pilot" / "Documents"},
      {HKEY_CURRENT_USER, L"Programs", L"C:\\Users\\Pilot\\Start Menu\\Programs",
       c_ / "Users" / "Pilot" / "Start Menu" / "Programs"},
      {HKEY_LOCAL_MACHINE, L"Common Programs", L"C:\\Users\\All Users\\Start Menu\\Programs",
       c_ / "Users" / "All Users" / "Start Menu" / "Programs"},
      {HKEY_LOCAL_MACHINE, L"Common Start Menu", L"C:\\Users\\All Users\\Start Menu",
       c_ / "Users" / "All Users" / "Start Menu"},
      {HKEY_LOCAL_MACHINE, L"Common Desktop", L"C:\\Users\\All Users\\Desktop", c_ / "Users" / "All Users" / "Desktop"},
  };
  for (const auto& folder : kShellFolders) {
    SCOPED_TRACE(platform::WideToUtf8(folder.name));
    ASSERT_EQ(RegOpenKeyEx(folder.root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                           KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    size = sizeof(value);
    ASSERT_EQ(RegQueryValueEx(key, folder.name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, folder.path);
    RegCloseKey(key);
    EXPECT_TRUE(fs::is_directory(folder.host));
  }
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  size = sizeof(value);
  ASSERT_EQ(RegQueryValueEx(key, L"ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, L"C:\\Program Files");
  RegCloseKey(key);
}

// Drive kinds and free-space figures come from drives.conf: a mapped drive without a kind
// is fixed, a kind may stand without a folder (an empty card reader), bad values are ignored.
TEST_F(DesktopPaths, DriveKindsAndFreeSpaceFollowDrivesConf) {
  WriteText(scratch_ / "desk" / "drives.conf",
            "C=drive_c\nD=" + usb_.string() + "\ntype.d=Removable\nE=drive_c\ntype.E=cdrom\ntype.F=removable\n"
            "G=drive_c\ntype.G=floppy\ntype.H=remote\nfree.d=5242880\nfree.C=lots\n");
  ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
  struct Case {
    const wchar_t* root;
    UINT type;
  } cases[] = {
      {L"C:\\", DRIVE_FIXED},         {L"c:", DRIVE_FIXED},           {L"d:/", DRIVE_REMOVABLE},
      {L"E:\\", DRIVE_CDROM},         {L"F:\\", DRIVE_REMOVABLE},    {L"G:\\", DRIVE_FIXED},
      {L"H:\\", DRIVE_REMOTE},        {L"Z:\\", DRIVE_NO_ROOT_DIR},  {L"C:\\Windows\\", DRIVE_NO_ROOT_DIR},
      {L"1:\\", DRIVE_NO_ROOT_DIR},   {L"", DRIVE_NO_ROOT_DIR},       {L"\\", DRIVE_NO_ROOT_DIR},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDriveType(c.root), c.type) << platform::WideToUtf8(c.root);
  EXPECT_EQ(GetDriveType(nullptr), static_cast<UINT>(DRIVE_FIXED));  // the current folder's drive, C:

  // A drive without a medium has a kind but no free space to tell.
  ULARGE_INTEGER free{};
  EXPECT_FALSE(GetDiskFreeSpaceEx(L"F:\\", &free, nullptr, nullptr));
  ASSERT_TRUE(GetDiskFreeSpaceEx(L"d:\\", &free, nullptr, nullptr));
  EXPECT_EQ(free.QuadPart, 5242880u);  // free.d

  platform::SetDriveKind(L'd', std::nullopt);
  EXPECT_EQ(GetDriveType(L"D:\\"), static_cast<UINT>(DRIVE_FIXED));
  platform::SetDriveKind(L'Z', DRIVE_RAMDISK);
  EXPECT_EQ(GetDriveType(L"z:\\"), static_cast<UINT>(DRIVE_RAMDISK));

  // Reading the desktop folder again forgets kinds set before; the pocket has no drives.
  WriteText(scratch_ / "desk" / "drives.conf", "C=drive_c\nD=" + usb_.string() + "\n");
  ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
  EXPECT_EQ(GetDriveType(L"Z:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_FALSE(platform::FreeSpaceOverride(PathNamespace::Desktop, L"D:\\").has_value());
  platform::SetProcessNamespace(PathNamespace::Pocket);
  EXPECT_EQ(GetDriveType(L"C:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST_F(DesktopPaths, VolumeLabelsFollowDrivesConf) {
  WriteText(scratch_ / "desk" / "drives.conf",
            "C=drive_c\nlabel.C=SYSTEM\nD=" + usb_.string() + "\nlabel.d=FLIGHTS 2026\ntype.F=removable\n");
  ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
  struct Case {
    const wchar_t* root;
    BOOL ok;
    const wchar_t* label;
    DWORD error;
  } cases[] = {
      {L"C:\\", TRUE, L"SYSTEM", 0},       {L"d:", TRUE, L"FLIGHTS 2026", 0},
      {L"F:\\", FALSE, L"", ERROR_NOT_READY}, {L"Q:\\", FALSE, L"", ERROR_PATH_NOT_FOUND},
      {L"C:\\Windows\\", FALSE, L"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    wchar_t label[40] = L"unchanged";
    wchar_t system[16] = {};
    SetLastError(0);
    EXPECT_EQ(GetVolumeInformation(c.root, label, 40, nullptr, nullptr, nullptr, system, 16), c.ok)
        << platform::WideToUtf8(c.root);
    if (c.ok) {
      EXPECT_STREQ(label, c.label);
      EXPECT_STREQ(system, L"NTFS");
    } else {
      EXPECT_EQ(GetLastError(), c.error) << platform::WideToUtf8(c.root);
    }
  }
  wchar_t tiny[4];
  EXPECT_FALSE(GetVolumeInformation(L"C:\\", tiny, 4, nullptr, nullptr, nullptr, nullptr, 0));
  platform::SetDriveLabel(L'C', L"");
  wchar_t none[8] = L"x";
  ASSERT_TRUE(GetVolumeInformation(L"C:\\", none, 8, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ(none, L"");
}

TEST_F(DesktopPaths, TheDesktopIsAnNtSystem) {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_STREQ(info.szCSDVersion, L"Service Pack 3");
}

}  // namespace

// The desktop's language comes from drives.conf; a locale the platform does not know is
// ignored and the language stays.
TEST_F(DesktopPaths, TheDesktopsLanguageFollowsDrivesConf) {
  const struct {
    const char* value;
    WORD primary;
  } kCases[] = {{"0x040C", LANG_FRENCH}, {"0x0407", LANG_GERMAN}, {"0x0411", LANG_GERMAN}, {"0x0409", LANG_ENGLISH}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    WriteText(scratch_ / "desk" / "drives.conf", std::string("C=drive_c\nlocale=") + c.value + "\n");
    ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), c.primary);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), c.primary);
  }
}
