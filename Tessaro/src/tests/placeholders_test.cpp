#include <gtest/gtest.h>

#include <map>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/InstDoc.h"

namespace {

class FakeDevice : public PdaFolderSource {
 public:
  bool GetSpecialFolder(int csidl, std::string& folder) override {
    asked.push_back(csidl);
    auto it = folders.find(csidl);
    if (it == folders.end()) return false;
    folder = it->second;
    return true;
  }
  std::map<int, std::string> folders = {{CSIDL_PERSONAL, "\\My Documents"},
                                        {CSIDL_PROGRAMS, "\\Windows\\Start Menu\\Programs"},
                                        {16, "\\Windows\\Desktop\\"}};  // with its backslash
  std::vector<int> asked;
};

using PlaceholderTest = DesktopFixture;

TEST_F(PlaceholderTest, PcPathsTakeTheFirstPlaceholderOfTheTable) {
  CInstDoc doc;
  doc.SetAppDir("C:\\Target");
  struct Case {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"@FS_APPDIR@\\a;@FS_APPDIR@\\b", "C:\\Target\\a;C:\\Target\\b"},
      {"@FS_WINDIR@\\x @FS_SYSDIR@\\y", "@FS_WINDIR@\\x C:\\Windows\\System32\\y"},
      {"@TMP_INST@\\set\\a.txt", "C:\\Apps\\Sorvane\\set\\a.txt"},
      {"@FS_PRGFOLDER@\\Sorvane", "C:\\Program Files\\Sorvane"},
      {"@FS_WINDIR@\\win.ini", "C:\\Windows\\win.ini"},
      {"@FS_APPDIR@", "@FS_APPDIR@"},  // the backslash belongs to the placeholder
      {"@FS_FAVORITES@\\x", "@FS_FAVORITES@\\x"},
      {"plain\\path", "plain\\path"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.ExpandPlaceholdersPC(c.path), c.expanded) << c.path;
  // The folders of the desktop namespace, whatever they are.
  for (auto [placeholder, kind] : std::initializer_list<std::pair<const char*, int>>{
           {"@FS_PERSONAL@\\", FileSpec::kPersonal},
           {"@FS_DESKTOP@\\", FileSpec::kDesktop},
           {"@FS_FAVOURITES@\\", FileSpec::kFavorites}}) {
    std::string folder = FileSpec(kind).GetFullPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(doc.ExpandPlaceholdersPC(std::string(placeholder) + "f"), folder + "f") << placeholder;
  }
}

TEST(DevicePlaceholders, ExpandThroughTheLinkAndFoldDoubleBackslashes) {
  struct Case {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"@PERSONAL@\\\\notes.txt", "\\My Documents\\notes.txt"},
      {"@DESKTOPDIRECTORY@\\\\x.lnk", "\\Windows\\Desktop\\x.lnk"},
      {"@MEMORYCARD@\\qv_Data\\ and @PROGRAMS@\\\\x", "@MEMORYCARD@\\qv_Data\\ and \\Windows\\Start Menu\\Programs\\x"},
      {"@MEMORYCARD@\\qv_Data\\", "\\Storage Card\\qv_Data\\"},
      {"\\qv_Prog\\\\\\x", "\\qv_Prog\\\\x"},  // one pass from left to right
      {"\\Windows\\x.dll", "\\Windows\\x.dll"},
  };
  for (const auto& c : cases) {
    FakeDevice device;
    std::string out;
    ASSERT_TRUE(CInstDoc::TryExpandPlaceholdersPDA(c.path, device, "\\Storage Card", out)) << c.path;
    EXPECT_EQ(out, c.expanded) << c.path;
    EXPECT_EQ(CInstDoc::ExpandPlaceholdersPDA(c.path, device, "\\Storage Card"), c.expanded);
  }
}

TEST(DevicePlaceholders, UnknownDeviceFolderFailsInsteadOfNamingTheRoot) {
  FakeDevice offline;
  offline.folders.clear();
  std::string out = "stale";
  EXPECT_FALSE(CInstDoc::TryExpandPlaceholdersPDA("@PROGRAMS@\\\\Sorvane\\x.exe", offline, "", out));
  EXPECT_EQ(out, "");
  try {
    CInstDoc::ExpandPlaceholdersPDA("@STARTUP@\\\\x.lnk", offline, "");
    FAIL() << "no error";
  } catch (const CInstDoc::INST_ERROR& e) {
    EXPECT_NE(e.code, 0u);
    EXPECT_NE(e.text.find("@STARTUP@"), std::string::npos);
  }
  // Only the first placeholder of the table is asked for.
  FakeDevice device;
  device.folders.erase(CSIDL_PROGRAMS);
  EXPECT_TRUE(CInstDoc::TryExpandPlaceholdersPDA("@PERSONAL@\\\\@PROGRAMS@\\\\x", device, "", out));
  EXPECT_EQ(device.asked, std::vector<int>{CSIDL_PERSONAL});
  EXPECT_EQ(out, "\\My Documents\\@PROGRAMS@\\x");
}

}  // namespace
