#include "Tessaro/src/DefFolder.h"

#include <gtest/gtest.h>

#include "Desktop/src/tools/tests/desktop_fixture.h"

namespace {

class DefFolderTest : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    platform::SetSpecialFolder(platform::SpecialFolder::Personal, L"C:\\Docs");
    fs::create_directories(c_ / "Docs");
    ResetSuiteFolder();
  }
  void TearDown() override {
    ResetSuiteFolder();
    DesktopFixture::TearDown();
  }
};

TEST_F(DefFolderTest, DefaultSuiteFolderIsCreatedInTheDocuments) {
  EXPECT_EQ(GetSuiteFolder(), "C:\\Docs\\Sorvane\\");
  EXPECT_TRUE(fs::is_directory(c_ / "Docs" / "Sorvane"));
  EXPECT_EQ(GetMapFolder(), "C:\\Docs\\Sorvane\\map\\");
  EXPECT_EQ(GetDataFolder(), "C:\\Docs\\Sorvane\\qv_Data\\");
  EXPECT_EQ(GetDemFolder(), "C:\\Docs\\Sorvane\\map\\dem\\");
  for (const char* sub : {"map", "qv_Data", "map/dem"}) EXPECT_TRUE(fs::is_directory(c_ / "Docs" / "Sorvane" / sub));
  EXPECT_EQ(GetDeviceDataFolderName(), "\\qv_Data");
  EXPECT_EQ(GetDeviceProgFolderName(), "\\qv_Prog");
}

TEST_F(DefFolderTest, OnlyAnExistingFolderBecomesTheSuiteFolder) {
  fs::create_directories(c_ / "Home");
  SetSuiteFolder("C:\\Nowhere");
  SetSuiteFolder("");
  SetSuiteFolder("C:\\Home");
  EXPECT_EQ(GetSuiteFolder(), "C:\\Home\\");
  EXPECT_EQ(GetNotamFolder(), "C:\\Home\\notam\\");
}

TEST_F(DefFolderTest, SuitePlaceholdersAndIniPath) {
  fs::create_directories(c_ / "Home");
  SetSuiteFolder("C:\\Home\\");
  struct Case {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"@USER_FOLDER@\\a @USER_FOLDER@\\b", "C:\\Home\\a C:\\Home\\b"},
      {"@MAP_FOLDER@\\x.map", "C:\\Home\\map\\x.map"},
      {"@FS_COMMON_APPDATA@\\x", "x"},
      {"@FS_APPDIR@\\host.ini", "C:\\Apps\\Sorvane\\host.ini"},  // the running program's folder here
      {"@TMP_INST@\\t", "C:\\Temp\\t"},                          // and the temp folder
      {"@DEM_FOLDER@\\@FS_SYSDIR@\\", "@DEM_FOLDER@\\C:\\Windows\\System32\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandSuitePlaceholders(c.path), c.expanded) << c.path;
  EXPECT_EQ(GetIniPath("C:\\x\\tool.exe"), "C:\\x\\tool.ini");
  EXPECT_EQ(GetIniPath("C:\\x\\noext"), "C:\\x\\noext.ini");
  const std::string own = GetIniPath();
  EXPECT_EQ(own.rfind("C:\\Apps\\Sorvane\\", 0), 0u) << own;
  EXPECT_EQ(own.substr(own.size() - 4), ".ini");
}

}  // namespace
