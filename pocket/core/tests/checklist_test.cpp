// The checklist store: names at construction, items of the pending checklist on demand,
// and the limits of Checklists.txt.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "pocket/core/checklist.h"
#include "pocket/core/settings_vars.h"

namespace coretest {
namespace {

class ChecklistTest : public RecordingDeviceTest {
 protected:
  void WriteChecklists(const std::string& text) { WriteBytes(root_ / "qv_Prog" / "Checklists.txt", text); }
  void TearDown() override {
    gChecklistNames.clear();
    RecordingDeviceTest::TearDown();
  }
};

TEST(ChecklistLine, TypeDigitSeparatorsAndTrailingBlanks) {
  struct Case {
    const wchar_t* line;
    BOOL accepted;
    int type;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"1:Landing", TRUE, 1, L"Landing"},
      {L"1 Landing", TRUE, 1, L"Landing"},
      {L"1: Landing  \t", TRUE, 1, L"Landing"},
      {L"1", FALSE, 0, L""},      // one character: skipped
      {L"", FALSE, 0, L""},
      {L"2:", TRUE, 2, L":"},      // one character always stays
      {L"2 : ", TRUE, 2, L" "},
      {L"x Something", TRUE, -1, L"Something"},
      {L"3:DlgPolar", TRUE, 3, L"DlgPolar"},
  };
  for (const Case& c : cases) {
    int type = 0;
    CString text;
    EXPECT_EQ(ParseChecklistLine(c.line, type, text), c.accepted) << CString(c.line).GetString();
    if (!c.accepted) continue;
    EXPECT_EQ(type, c.type) << CString(c.line).GetString();
    EXPECT_EQ(text, CString(c.text)) << CString(c.line).GetString();
  }
}

TEST(ChecklistLine, LinksNameThreeDialogs) {
  EXPECT_EQ(ChecklistLinkEntry(L"DlgAltitudes"), 0);
  EXPECT_EQ(ChecklistLinkEntry(L"DlgPolar"), 9);
  EXPECT_EQ(ChecklistLinkEntry(L"DlgDateAndTime"), 35);
  EXPECT_EQ(ChecklistLinkEntry(L"dlgpolar"), -1);
  EXPECT_EQ(ChecklistLinkEntry(L"DlgWind"), -1);
}

TEST_F(ChecklistTest, NamesInFileOrderAndItemsOfTheFirstChecklistOfThatName) {
  WriteChecklists(
      "1: Before take-off\r\n3:DlgPolar\r\n2: Controls\r\n2: Polar %POLAR%\r\n3: DlgPolar\r\n"
      "4: ignored\r\nA line of prose\r\n2: Canopy\r\n"
      "1 Landing\r\n2: Gear down\r\n"
      "1:Before take-off\r\n2: Second copy\r\n");
  CChecklist list;
  ASSERT_EQ(list.iNameCount, 3);
  EXPECT_EQ(list.asNames[0], CString(L"Before take-off"));
  EXPECT_EQ(list.asNames[1], CString(L"Landing"));
  ASSERT_EQ(gChecklistNames.size(), 3u);  // the settings file maps names through these
  EXPECT_EQ(list.iPending, -2);
  EXPECT_EQ(list.iItemCount, 0);  // items are read only when shown

  list.iPending = 0;
  list.LoadForDialog();
  ASSERT_EQ(list.iItemCount, 3);
  EXPECT_EQ(list.asItems[0], CString(L"Controls"));
  EXPECT_EQ(list.aiItemLinks[0], -1);  // the link line before the first item is ignored
  EXPECT_EQ(list.asItems[1], CString(L"Polar %POLAR%"));
  EXPECT_EQ(list.aiItemLinks[1], 9);
  EXPECT_EQ(list.asItems[2], CString(L"Canopy"));

  list.iPending = 1;
  list.LoadForDialog();
  ASSERT_EQ(list.iItemCount, 1);
  EXPECT_EQ(list.asItems[0], CString(L"Gear down"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChecklistTest, NoFileNoNamesAndANegativePendingLoadsNothing) {
  CChecklist list;
  EXPECT_EQ(list.iNameCount, 0);
  EXPECT_EQ(LogText().find("No checklist found"), std::string::npos);  // missing is not damaged
  list.iPending = -1;
  list.LoadForDialog();
  EXPECT_EQ(list.iItemCount, 0);
}

TEST_F(ChecklistTest, FiftyItemsLoadQuietlyTheFiftyFirstIsRefusedWithAMessage) {
  for (int items : {50, 51}) {
    std::string text = "1: Long\r\n";
    for (int i = 1; i <= items; ++i) text += "2: item " + std::to_string(i) + "\r\n";
    text += "1: After\r\n";
    WriteChecklists(text);
    Messages().clear();
    CChecklist list;
    list.iPending = 0;
    list.LoadForDialog();
    EXPECT_EQ(list.iItemCount, 50) << items;
    EXPECT_EQ(list.asItems[49], CString(L"item 50")) << items;
    if (items == 50) {
      EXPECT_TRUE(Messages().empty());
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_NE(Messages()[0].find(L"'Long'"), std::wstring::npos);
      EXPECT_NE(Messages()[0].find(L"maximum of 50 items"), std::wstring::npos);
    }
  }
}

TEST_F(ChecklistTest, TwentyNamesAreKeptAndTheRestDropped) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "1: List " + std::to_string(i) + "\r\n2: x\r\n";
  WriteChecklists(text);
  CChecklist list;
  EXPECT_EQ(list.iNameCount, 20);
  EXPECT_EQ(list.asNames[19], CString(L"List 19"));
}

TEST_F(ChecklistTest, ANameNoLongerInTheFileLoadsNoItems) {
  WriteChecklists("1: Landing\r\n2: Gear\r\n");
  CChecklist list;
  list.iPending = 0;
  WriteChecklists("1: Take-off\r\n2: Canopy\r\n");  // changed since the names were read
  list.LoadForDialog();
  EXPECT_EQ(list.iItemCount, 0);
}

TEST_F(ChecklistTest, AFileWithoutAnyNameIsLogged) {
  const std::string good = "1: Before take-off\r\n2: Controls\r\n1: Landing\r\n2: Gear down\r\n";
  const struct {
    const char* name;
    std::string bytes;
    int names;
  } cases[] = {
      {"good file", good, 2},
      {"UTF-16 copy of the good file", Utf16Copy(good), 0},
      {"random bytes", RandomBytes(3000, 12345), 0},
      {"empty file", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t logBefore = LogText().size();
    WriteChecklists(c.bytes);
    CChecklist list;
    EXPECT_EQ(list.iNameCount, c.names);
    EXPECT_EQ(LogText().find("W: No checklist found in \\qv_Prog\\Checklists.txt\r\n", logBefore) != std::string::npos,
              c.names == 0);
  }
  // The checklist command tells the pilot (it finds no names); the store itself shows nothing.
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace coretest
