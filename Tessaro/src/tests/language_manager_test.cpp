#include "Tessaro/src/LanguageManager.h"

#include <gtest/gtest.h>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "base/codepage.h"
#include "ui/string_table.h"

namespace {

class LanguageManagerTest : public DesktopFixture {
 protected:
  void Install(const char* library, const char* name) {
    fs::copy_file(library, c_ / "Apps" / "Sorvane" / name, fs::copy_options::overwrite_existing);
  }
  std::string LoadedPath(const CLanguageManager& m) const {
    wchar_t buf[MAX_PATH] = {};
    DWORD n = GetModuleFileName(m.ResourceModule(), buf, MAX_PATH);
    return platform::WideToAnsi(std::wstring(buf, n));
  }
};

TEST_F(LanguageManagerTest, ListsLibrariesWithBothExportsAfterTheBuiltInGerman) {
  Install(US_LAN, "us.lan");
  Install(LAN_FRENCH, "fr.lan");
  Install(LAN_ONLY_LANGUAGE, "half.lan");
  WriteAll(c_ / "Apps" / "Sorvane" / "broken.lan", "not a library");
  WriteAll(c_ / "Apps" / "Sorvane" / "us.dll", "other extension");
  fs::create_directories(c_ / "Apps" / "Sorvane" / "folder.lan");
  CLanguageManager manager;
  const auto& entries = manager.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].id, 7);
  EXPECT_EQ(entries[0].name, "Deutsch");
  EXPECT_EQ(entries[0].path, "");
  int en = manager.Find(9), fr = manager.Find(12);
  ASSERT_GT(en, 0);
  ASSERT_GT(fr, 0);
  EXPECT_EQ(entries[en].name, "English");
  EXPECT_EQ(entries[en].path, "C:\\Apps\\Sorvane\\us.lan");
  EXPECT_EQ(entries[fr].name, "Fran\xe7" "ais");
  for (const auto& e : entries) EXPECT_EQ(e.path.find("half"), std::string::npos) << "listed without GetLanguageName";
  EXPECT_EQ(manager.GetCurrent(), -1);
  EXPECT_EQ(manager.ResourceModule(), nullptr);
  // Every library was freed again after reading its language.
  EXPECT_EQ(GetModuleHandle(L"us.lan"), nullptr);
  EXPECT_EQ(GetModuleHandle(L"fr.lan"), nullptr);
}

TEST_F(LanguageManagerTest, MissingLanguageFallsBackToEnglishAndKeepsTheAskedId) {
  Install(US_LAN, "us.lan");
  platform::ui::RegisterString(4292, L"Ein-/Ausgabefehler:");
  CLanguageManager manager;
  EXPECT_EQ(manager.LoadString(4292), L"Ein-/Ausgabefehler:");  // the program's own
  EXPECT_TRUE(manager.Select(12));
  EXPECT_EQ(manager.GetCurrent(), 12);
  ASSERT_NE(manager.ResourceModule(), nullptr);
  EXPECT_EQ(manager.LoadString(4292), L"IO Error:");
  EXPECT_EQ(manager.LoadString(57344), L"Sorvane");
  EXPECT_EQ(manager.LoadString(1), L"");  // the library's gaps are not filled from the program
  EXPECT_FALSE(manager.Select(12));
  // Back to the built-in texts.
  EXPECT_TRUE(manager.Select(7));
  EXPECT_EQ(manager.ResourceModule(), nullptr);
  EXPECT_EQ(manager.LoadString(4292), L"Ein-/Ausgabefehler:");
}

// The installer's texts come from the selected library's installer section, never from the
// host's resources of the same ids; what a library leaves out is the program's own text.
TEST_F(LanguageManagerTest, InstallerTextsComeFromTheSelectedLibrarysOwnSection) {
  Install(US_LAN, "us.lan");
  Install(LAN_FRENCH, "fr.lan");
  platform::ui::RegisterString(103, L"Installieren");
  platform::ui::RegisterString(111, L"Ihr PDA wird gerade aktualisiert");
  platform::ui::RegisterString(104, L"L\u00f6sche Datei %s");
  CLanguageManager manager;
  SetInstallerLanguages(&manager);
  EXPECT_EQ(InstallerText(103), L"Installieren") << "nothing selected: the program's own";

  ASSERT_TRUE(manager.Select(9));
  const struct {
    UINT id;
    const wchar_t* text;
  } kEnglish[] = {{103, L"Install"},
                  {108, L"Next >"},
                  {111, L"Your PDA is being updated. Do you want to quit the installation anyway?"},
                  {113, L"The application %s is not installed on your computer. Please install the application "
                        L"before you run this update."},
                  {116, L"PDA main memory"},
                  {104, L"Deleting file %s"},
                  {110, L"Copying file %s to the PDA"},
                  {4158, L"&Cancel"}};
  for (const auto& c : kEnglish) EXPECT_EQ(InstallerText(c.id), c.text) << c.id;
  EXPECT_EQ(manager.LoadString(103), L"Ready") << "the host's string of the same id stays the host's";
  EXPECT_EQ(InstallerDialogText(130, 0, L"x"), L"[ProductName] Setup: Licence agreement");
  EXPECT_EQ(InstallerDialogText(130, 1003, L"x"), L"I &accept the licence agreement.");
  EXPECT_EQ(InstallerDialogText(130, 1020, L"#131"), L"#131") << "a control the library leaves out";
  const std::vector<BYTE> licence = InstallerData(134, "RTF");
  EXPECT_NE(std::string(licence.begin(), licence.end()).find("Licence agreement"), std::string::npos);

  ASSERT_TRUE(manager.Select(12));
  EXPECT_EQ(InstallerText(104), L"Suppression du fichier %s");
  EXPECT_EQ(InstallerText(111), L"Ihr PDA wird gerade aktualisiert") << "not translated: the program's own";
  EXPECT_EQ(InstallerDialogText(134, 1005, L"x"), L"[ProductName] a \u00e9t\u00e9 install\u00e9 avec succ\u00e8s.");
  EXPECT_EQ(InstallerDialogText(129, 0, L"[ProductName] Setup: Willkommen"), L"[ProductName] Setup: Willkommen");
  EXPECT_TRUE(InstallerData(134, "RTF").empty()) << "no licence in the library, none registered here";
  SetInstallerLanguages(nullptr);
}

TEST_F(LanguageManagerTest, BuiltInGermanOnceAndNothingWithoutEnglish) {
  CLanguageManager manager;
  ASSERT_EQ(manager.Entries().size(), 1u);
  EXPECT_FALSE(manager.Select(12));
  EXPECT_EQ(manager.GetCurrent(), -1);
  EXPECT_TRUE(manager.Select(7));
  EXPECT_EQ(manager.GetCurrent(), 7);
  EXPECT_FALSE(manager.Select(7));
  EXPECT_EQ(manager.ResourceModule(), nullptr);
}

TEST_F(LanguageManagerTest, FirstLibraryOfALanguageWinsEverySelection) {
  Install(US_LAN, "a.lan");
  Install(US_LAN, "b.lan");
  CLanguageManager manager;
  ASSERT_EQ(manager.Entries().size(), 3u);
  const std::string first = manager.Entries()[manager.Find(9)].path;
  EXPECT_EQ(first, manager.Entries()[1].path);
  for (int id : {9, 12, 9}) {
    ASSERT_TRUE(manager.Select(id));
    EXPECT_EQ(LoadedPath(manager), first);
  }
}

TEST_F(LanguageManagerTest, LibraryGoneBeforeSelectionLeavesTheBuiltInTexts) {
  Install(US_LAN, "us.lan");
  CLanguageManager manager;
  fs::remove(c_ / "Apps" / "Sorvane" / "us.lan");
  EXPECT_TRUE(manager.Select(9));
  EXPECT_EQ(manager.GetCurrent(), 9);
  EXPECT_EQ(manager.ResourceModule(), nullptr);
}

}  // namespace
