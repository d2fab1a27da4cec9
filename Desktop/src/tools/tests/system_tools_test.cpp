// The system tools on the scratch desktop: the system's version record, the coordinate range,
// volume names from the drives' configuration, and the versions of modules.
#include <cstring>

#include "Desktop/src/tools/AppVersion.h"
#include "Desktop/src/tools/ModuleVersion.h"
#include "Desktop/src/tools/SYS.h"
#include "desktop_fixture.h"
#include "kernel/registry.h"

namespace {

using SystemTools = DesktopFixture;

void SetProductType(const wchar_t* type) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, L"ProductType", 0, REG_SZ, reinterpret_cast<const BYTE*>(type),
                static_cast<DWORD>((std::wcslen(type) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

TEST_F(SystemTools, TheDesktopIsWinXpWithItsProductType) {
  struct Case {
    const wchar_t* productType;
    int edition;
    const char* text;
  } cases[] = {{L"WinNT", 2, "Workstation"}, {L"lanmannt", 3, "Server"}, {L"ServerNT", 4, "Advanced Server"},
               {L"Other", -1, ""}};
  for (const Case& c : cases) {
    SetProductType(c.productType);
    OSVersionRecord record;
    ASSERT_TRUE(GetOSVersionInfo(record));
    EXPECT_EQ(record.id, 2);
    EXPECT_EQ(record.name, "Win XP");
    EXPECT_EQ(record.edition, c.edition);
    EXPECT_EQ(record.editionText, c.text);
    EXPECT_EQ(record.major, 5u);
    EXPECT_EQ(record.minor, 1u);
    EXPECT_EQ(record.build, 2600u);
    EXPECT_EQ(record.servicePack, "Service Pack 3");
  }
  EXPECT_EQ(GetMaxCoord(), 2147483647);
  EXPECT_EQ(GetMinCoord(), -2147483647 - 1);
}

TEST_F(SystemTools, VolumeNamesComeFromTheDrivesConfiguration) {
  std::ofstream(scratch_ / "desk" / "drives.conf", std::ios::app) << "label.C=PILOT DISK\nE=drive_c\n";
  ASSERT_TRUE(platform::SetDesktopRoot(scratch_ / "desk"));
  EXPECT_EQ(GetVolumeName("C:\\Temp\\flight.igc"), "PILOT DISK");
  EXPECT_EQ(GetVolumeName("c"), "PILOT DISK");
  EXPECT_EQ(GetVolumeName("E:\\"), "") << "a drive without a label";
  EXPECT_EQ(GetVolumeName("Q:\\"), "") << "no such drive";
  EXPECT_EQ(GetVolumeName(""), "");
}

TEST_F(SystemTools, TheProgramsBuildComesFromItsVersionBlock) {
  platform::ui::VersionResource v;
  v.strings = {{L"FileVersion", L"3.1.0.0417"}, {L"ProductName", L"Sorvane desktop"}};
  platform::ui::RegisterVersionResource(v);
  CAppVersion app;
  ASSERT_TRUE(app.Load());
  EXPECT_FALSE(app.Path().empty());
  EXPECT_EQ(app.GetValue("ProductName"), "Sorvane desktop");
  EXPECT_EQ(CAppVersion::GetFileVersion(), "3.1.0.0417");
  EXPECT_EQ(CAppVersion::GetBuild(), "0417");
  CModuleVersion own;
  EXPECT_TRUE(own.Load(nullptr));
  EXPECT_EQ(own.FixedInfo().dwSignature, VS_FFI_SIGNATURE);
}

TEST_F(SystemTools, MissingModulesHaveNoVersion) {
  CModuleVersion missing;
  EXPECT_FALSE(missing.Load(L"no_such_library.so"));
  EXPECT_EQ(missing.GetValue("FileVersion"), "");
  DLLVERSIONINFO info{};
  EXPECT_FALSE(GetDllVersion("no_such_library.so", info));
}

}  // namespace
