// The pilot's checklists from Checklists.txt in the program folder: the names are read once
// when the store is made, the items of one checklist each time it is shown.
//
// Checklists.txt, one entry a line (8-bit text; a line of fewer than two characters is
// skipped):
//
//   field      content
//   type       the first character, a decimal digit:
//                1  name of a checklist; starts that checklist
//                2  one item of the current checklist (placeholders such as %ALT% are
//                   filled in when it is shown)
//                3  dialog link of the item just before it: DlgAltitudes, DlgPolar,
//                   DlgDateAndTime (anything else links nothing)
//                other digits and non-digits: the line is skipped
//   separator  any ':' and blanks after the digit, skipped; one character always stays
//   text       the rest of the line, trailing white space cut
//
// Limits: 20 names, 50 items per checklist.
#pragma once
#include "base/cstring.h"

inline constexpr int kChecklistNames = 20;
inline constexpr int kChecklistItems = 50;

class CChecklist {
 public:
  // Reads the names; the selected and gear-down checklists come from the settings
  // (igChecklistAuto, igChecklistGearDown), which name them by index into these names.
  CChecklist();

  // Loads the items and links of the pending checklist; none when it is negative. More
  // than 50 items: the first 50 stay, after a message.
  void LoadForDialog();

  int iNameCount = 0;
  CString asNames[kChecklistNames];
  int iPending = -2;  // -2 none chosen yet, -1 ask the pilot, else a name index
  int iItemCount = 0;
  CString asItems[kChecklistItems];
  int aiItemLinks[kChecklistItems];  // main-menu entry of the item's settings dialog, -1 none

  // The name of checklist `index`, empty for none.
  CString Name(int index) const;
};

extern CChecklist* pgChecklist;

// One line of Checklists.txt: its type digit (-1 for none) and its text. FALSE for a line
// shorter than two characters.
BOOL ParseChecklistLine(const CString& line, int& type, CString& text);
// The main-menu entry that a type-3 link text names, -1 for none.
int ChecklistLinkEntry(const CString& text);
// The file's path: the program folder + "Checklists.txt".
CString ChecklistFilePath();
