#include "pocket/dialogs/keyboard_keys.h"

namespace {

constexpr const wchar_t* kSpecialKeys[6] = {L" ", L"+", L"-", L"*", L"/", L"."};

}  // namespace

CString KeyText(int index, int mode) {
  if (index < 0 || index >= kKeyCount) return CString();
  wchar_t key[2] = {0, 0};
  if (index < 26)
    key[0] = static_cast<wchar_t>((mode == KbFreeText ? L'a' : L'A') + index);
  else if (index < 36)
    key[0] = static_cast<wchar_t>(L'0' + index - 26);
  else
    return CString(kSpecialKeys[index - 36]);
  return CString(key);
}

KeyboardGrid LayoutKeyboardGrid(int clientWidth, int rowsTop, int gridBottom) {
  KeyboardGrid grid;
  grid.columnWidth = clientWidth / kKeyColumns;
  grid.left = (clientWidth - kKeyColumns * grid.columnWidth) / 2;
  grid.right = grid.left + kKeyColumns * grid.columnWidth;
  grid.bottom = gridBottom;
  grid.rowHeight = gridBottom > rowsTop ? (gridBottom - rowsTop) / kKeyRows : 0;
  grid.top = gridBottom - kKeyRows * grid.rowHeight - 1;
  return grid;
}

bool KeyAt(const KeyboardGrid& grid, POINT point, int& column, int& row) {
  if (grid.columnWidth <= 0 || grid.rowHeight <= 0) return false;
  if (point.y < grid.top || point.y >= grid.bottom || point.x < grid.left || point.x >= grid.right) return false;
  column = (point.x - grid.left) / grid.columnWidth;
  row = (point.y - grid.top) / grid.rowHeight;
  // The pixel row the grid's top line sits on belongs to no key below the last row.
  return column < kKeyColumns && row < kKeyRows;
}

RECT KeyOutline(const KeyboardGrid& grid, int column, int row) {
  RECT r;
  r.left = grid.left + column * grid.columnWidth + 2;
  r.top = grid.top + row * grid.rowHeight + 2;
  r.right = r.left + grid.columnWidth - 3;
  r.bottom = r.top + grid.rowHeight - 3;
  return r;
}

KeyEntry ResolveKeyTap(const CString& key, int mode, const CString& previous, DWORD now, DWORD previousTick) {
  KeyEntry entry{key, false};
  if (mode != KbFreeText || key.IsEmpty() || key != previous) return entry;
  // Tick differences are taken unsigned, so the count's wrap does not matter.
  if (now - previousTick >= kDoubleTapMs) return entry;
  const wchar_t first = key[0];
  if (first < L'a' || first > L'z') return entry;
  entry.removePrevious = true;
  entry.text.SetAt(0, static_cast<wchar_t>(first - 32));
  return entry;
}

void OpeningSelection(int length, int presetStart, int presetEnd, int& start, int& end) {
  if (presetStart == -1 || presetEnd - presetStart == length) {
    start = end = length;
    return;
  }
  start = presetStart;
  end = presetEnd;
}

void DeletionRange(int start, int end, int& from, int& to) {
  if (start != end) {
    from = start < end ? start : end;
    to = start < end ? end : start;
  } else if (start > 0) {
    from = start - 1;
    to = start;
  } else {
    from = 0;
    to = 1;
  }
}

CString KeyboardTextWithin(const CString& text, int maxCharacters) {
  if (maxCharacters <= 0) return CString();
  return text.GetLength() > maxCharacters ? text.Left(maxCharacters) : text;
}
