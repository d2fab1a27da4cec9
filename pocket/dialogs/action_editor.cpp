#include "pocket/dialogs/action_editor.h"

#include <cstring>

#include "pocket/core/action_assignment.h"
#include "pocket/core/main_menu_table.h"

namespace {

// Entries the list never offers: two placeholders and the AAT dialog.
constexpr int kNeverOffered[] = {30, 36, 51};
// Entries that open main-menu pages #1 to #4.
constexpr int kMenuPageEntries[] = {23, 24, 25, 50};
constexpr int kEntryHotspots = 10;
constexpr int kNavigationRows[] = {3, 5};

bool Contains(const int* begin, const int* end, int value) {
  for (const int* p = begin; p != end; ++p)
    if (*p == value) return true;
  return false;
}

bool ValidCell(int row, int cell) { return row >= 0 && row < kActionRows && cell >= 0 && cell < kActionColumns; }

}  // namespace

CString ActionEditMessage(ActionEditResult result) {
  switch (result) {
    case kEditMustKeep: return L"Assigned function or dialog cannot be deleted - it must exist at least once!";
    case kEditNoMenuOnMenuPage: return L"Invokation of a main menu cannot be assigned to the button of a main menu!";
    default: return L"";
  }
}

int ActionRowMode(int row) {
  if (row == kRowCorners) return kRowModeCorners;
  if (row == 1 || row == 3 || row == 5) return kRowModeKeys;
  return kRowModeMenu;
}

bool IsNavigationKeyCell(int cell) { return cell == 1 || cell == 3 || cell == 5 || cell == 7; }

bool IsSelectableCell(int row, int cell) {
  if (!ValidCell(row, cell)) return false;
  switch (ActionRowMode(row)) {
    case kRowModeCorners: return cell < kCornerCells;
    case kRowModeKeys: return row == kRowKeysOnce || !IsNavigationKeyCell(cell);
    default: return true;
  }
}

CString CleanMenuTitle(const CString& title) {
  CString clean = title;
  clean.Replace(L"-- ", L"");
  return clean;
}

std::vector<int> OfferedEntries(bool dataLoaded) {
  std::vector<int> entries;
  for (int e = 0; e < kMenuEntries; ++e) {
    if (Contains(std::begin(kNeverOffered), std::end(kNeverOffered), e)) continue;
    const CString clean = CleanMenuTitle(gMainMenu[e].title);
    const bool placeholder = clean.IsEmpty() || clean == L"...";
    if (placeholder && !(e == kEntryHotspots && dataLoaded)) continue;
    entries.push_back(e);
  }
  return entries;
}

CActionEditor::CActionEditor() { std::memcpy(m_copy, gActionSlots, sizeof m_copy); }

void CActionEditor::Restore() const { std::memcpy(gActionSlots, m_copy, sizeof m_copy); }

bool CActionEditor::MayChange(int row, int cell) {
  int quit = 0, editor = 0, mainMenu = 0;
  CountAssignments(quit, editor, mainMenu);
  const int action = gActionSlots[row][cell].action;
  if (action == kEntryQuit && quit <= 1) return false;
  if (action == kEntryMenusAndKeys && editor <= 1) return false;
  return true;
}

ActionEditResult CActionEditor::Assign(int row, int cell, int entry) const {
  if (!IsSelectableCell(row, cell)) return kEditNoCell;
  if (entry < 0) return Clear(row, cell);
  if (!MayChange(row, cell)) return kEditMustKeep;
  if (ActionRowMode(row) == kRowModeMenu &&
      Contains(std::begin(kMenuPageEntries), std::end(kMenuPageEntries), entry))
    return kEditNoMenuOnMenuPage;
  gActionSlots[row][cell].action = entry;
  if (row == kRowKeysOnce && IsNavigationKeyCell(cell))
    for (int other : kNavigationRows) gActionSlots[other][cell].action = entry;
  return kEditDone;
}

ActionEditResult CActionEditor::Clear(int row, int cell) const {
  if (!IsSelectableCell(row, cell)) return kEditNoCell;
  if (!MayChange(row, cell)) return kEditMustKeep;
  gActionSlots[row][cell] = ActionSlot{-1, 0};
  // A navigation key pressed twice or three times would otherwise keep an entry that no
  // row shows any more.
  if (row == kRowKeysOnce && IsNavigationKeyCell(cell))
    for (int other : kNavigationRows) gActionSlots[other][cell] = ActionSlot{-1, 0};
  return kEditDone;
}

void CActionEditor::SetMainMenuOption(int row, int cell, bool on) const {
  if (!ValidCell(row, cell)) return;
  int& option = gActionSlots[row][cell].option;
  option = on ? (option | kOptionMainMenu) : (option & ~kOptionMainMenu);
}
