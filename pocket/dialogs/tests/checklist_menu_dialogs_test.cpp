// Button titles of the main menu, the checklist placeholders, and the checklist dialog's
// steps, headless.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "host/headless.h"
#include "mfc/framework.h"
#include "pocket/core/checklist.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/checklist_text.h"
#include "pocket/dialogs/dlg_checklist.h"
#include "pocket/dialogs/tests/drawing_tools.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/dialogs/wrap_button_text.h"

namespace {

using platform::host::HeadlessHost;

// Six pixels a character, ten a line.
SIZE Fixed(const CString& text) { return SIZE{6 * text.GetLength(), 10}; }

std::vector<std::wstring> Wrapped(const wchar_t* title, int width, SIZE* size = nullptr) {
  CString lines[kButtonLines];
  int height = 0;
  const SIZE s = WrapButtonText(title, &Fixed, width, lines, height);
  if (size != nullptr) *size = s;
  std::vector<std::wstring> out;
  for (const CString& line : lines)
    if (!line.IsEmpty()) out.push_back(line.Str());
  return out;
}

TEST(ButtonTitle, BreakMarksJoinWhenTheWordFitsAndHyphenateWhenNot) {
  using L = std::vector<std::wstring>;
  EXPECT_EQ(Wrapped(L"Al-- ti-- tudes", 60), (L{L"Altitudes"}));
  EXPECT_EQ(Wrapped(L"Al-- ti-- tudes", 30), (L{L"Al-", L"ti-", L"tudes"}));
  EXPECT_EQ(Wrapped(L"Data- bases", 100), (L{L"Data- bases"}));  // one hyphen is no mark
  EXPECT_EQ(Wrapped(L"Main menu #1", 30), (L{L"Main", L"menu", L"#1"}));
  // A word wider than the button stands alone.
  EXPECT_EQ(Wrapped(L"Zovad Ediviviva", 40), (L{L"Zovad", L"Ediviviva"}));
  SIZE size{};
  Wrapped(L"Air-- space dis-- tan-- ces", 60, &size);
  EXPECT_EQ(size.cy, 20);  // "Airspace" / "distances"
  EXPECT_EQ(size.cx, 54);
}

TEST(ButtonTitle, ElevenLongWordsStopAtTenLines) {
  const auto lines = Wrapped(L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk", 24);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.back(), L"jjjj");
}

TEST(ChecklistText, EveryPlaceholderAndBothDateStyles) {
  ChecklistValues v;
  v.hasAltitude = true;
  v.altitude = 512.4;
  v.qnh = 1013.25f;
  v.polar = L"LS 4";
  v.mass = 350;
  v.bugs = 5;
  v.now.wYear = 2026;
  v.now.wMonth = 7;
  v.now.wDay = 4;
  v.now.wHour = 14;
  v.now.wMinute = 5;
  EXPECT_EQ(ExpandChecklistItem(L"Alt %ALT%, QNH %QNH%%/%%POLAR% %MASS% %BUGS%%//%%DATE% %TIME%", v).Str(),
            L"Alt 512 m, QNH 1013.2 hPa\r\nLS 4 350 kg 5 %\r\n\r\n04.07.2026 14:05");
  v.english = true;
  v.altitudeUnit = 6;  // ft
  v.massUnit = 13;     // lbs
  EXPECT_EQ(ExpandChecklistItem(L"%ALT% %MASS% %DATE% %TIME%", v), CString(L"1681 ft 772 lbs 07-04-2026 02:05 p.m."));
  v.now.wHour = 12;
  EXPECT_EQ(ExpandChecklistItem(L"%TIME%", v), CString(L"12:05 p.m."));
  v.hasAltitude = false;
  EXPECT_EQ(ExpandChecklistItem(L"%ALT% %ALT%", v), CString(L"N/A N/A"));
}

TEST(ChecklistText, UnknownQnhReadsNotAvailableAndTheItemIsNoFormat) {
  ChecklistValues v;
  v.qnh = FLT_MAX;  // no QNH known yet
  EXPECT_EQ(ExpandChecklistItem(L"QNH %QNH%", v), CString(L"QNH N/A"));
  v.qnh = 1020.0f;
  // Conversion marks of the pilot's own text stay as they are.
  EXPECT_EQ(ExpandChecklistItem(L"100% %s %d %n %QNH%", v), CString(L"100% %s %d %n 1020.0 hPa"));
}

std::vector<int>& Ran() {
  static std::vector<int> ran;
  return ran;
}
int RecordPolar() {
  Ran().push_back(9);
  return 1;
}

TEST(ChecklistDialog, LaterBackLinkAndTheEnd) {
  HeadlessHost host;
  CChecklist list;  // no file in this folder: no names
  list.iNameCount = 1;
  list.asNames[0] = L"Take-off";
  list.iPending = 0;
  list.iItemCount = 3;
  list.asItems[0] = L"A";
  list.asItems[1] = L"B";
  list.asItems[2] = L"C";
  list.aiItemLinks[0] = -1;
  list.aiItemLinks[1] = 9;
  list.aiItemLinks[2] = -1;
  pgChecklist = &list;
  Ran().clear();
  gMainMenu[9] = {&RecordPolar, L"Polar curves", 0xC1};

  const std::string later = TapDlu(51, 97), back = TapDlu(31, 97), ok = TapDlu(73, 97), dots = TapDlu(73, 76);
  // "..." on A does nothing (no link); Later moves A to the end; Back brings it back; OK to
  // B, whose "..." runs its link; OK, OK to the end; OK closes.
  EnsureDrawingTools();
  list.asItems[0] = L"Altimeter set?%/%QNH %QNH%";
  ASSERT_TRUE(host.Script("screenshot checklist_item.png\n" + dots + later + back + ok + dots + ok + ok +
                          "screenshot checklist_end.png\n" + ok));
  CDlgChecklist dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Ran(), std::vector<int>{9});
  EXPECT_EQ(list.asItems[0], CString(L"Altimeter set?%/%QNH %QNH%"));
  EXPECT_EQ(list.asItems[2], CString(L"C"));
  EXPECT_EQ(list.iPending, -1);
  EXPECT_FALSE(bogChecklistOpen);
  list.asItems[0] = L"A";

  // Later on the first of three leaves B first; Esc gives up with 0, so that the main menu
  // that ran the checklist stays open.
  list.iPending = 0;
  host.ResetQuit();
  ASSERT_TRUE(host.Script(later + TapDlu(11, 97)));
  CDlgChecklist again;
  EXPECT_EQ(again.DoModal(), 0);
  EXPECT_EQ(list.asItems[0], CString(L"B"));
  EXPECT_EQ(list.asItems[2], CString(L"A"));
  EXPECT_EQ(list.aiItemLinks[0], 9);
  EXPECT_EQ(list.iPending, -1);
  pgChecklist = nullptr;
  gMainMenu[9] = MainMenuEntry{};
}

}  // namespace
