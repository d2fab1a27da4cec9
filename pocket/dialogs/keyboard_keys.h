// What the on-screen keyboard does, apart from its window: the key grid's geometry and hit
// test, the text of each key in each mode, the double tap that makes a capital, and the
// selections of the caret and of the delete button.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

// Layouts of the keyboard (the preset's mode).
enum EKeyboardMode {
  KbWaypointSearch = 0,  // capitals; the four waypoint-kind boxes below the grid
  KbFreeText = 1,        // small letters; a double tap gives the capital
  KbPartnerCode = 2,     // capitals; "Enter partner code!" under the text
};

inline constexpr int kKeyColumns = 6;
inline constexpr int kKeyRows = 7;
inline constexpr int kKeyCount = kKeyColumns * kKeyRows;
// A second tap on the same letter within this time turns the first into its capital.
inline constexpr DWORD kDoubleTapMs = 500;

// The text key `index` (row x 6 + column, 0..41) enters in `mode`: letters, digits, then
// space + - * / . ; empty for an index outside the grid.
CString KeyText(int index, int mode);

// The grid in client pixels. Columns share the width (the remainder split on both sides);
// rows hang from the bottom, the remainder left above them.
struct KeyboardGrid {
  int columnWidth = 0;
  int rowHeight = 0;
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
};
// `clientWidth`: the dialog's width; `rowsTop`: 3 pixels below the text (or the partner
// line); `gridBottom`: the client height, less the kind boxes' row in search mode.
KeyboardGrid LayoutKeyboardGrid(int clientWidth, int rowsTop, int gridBottom);
// The key under `point`; false outside the grid.
bool KeyAt(const KeyboardGrid& grid, POINT point, int& column, int& row);
// The pressed key's inverted outline: the cell less 2 pixels at top and left, 1 at bottom
// and right.
RECT KeyOutline(const KeyboardGrid& grid, int column, int row);

// A tap on key text `key` at tick `now`, after `previous` entered at `previousTick`. In free
// text, the same small letter twice within kDoubleTapMs replaces the first with its capital:
// `removePrevious` is then set and `text` holds the capital.
struct KeyEntry {
  CString text;
  bool removePrevious = false;
};
KeyEntry ResolveKeyTap(const CString& key, int mode, const CString& previous, DWORD now, DWORD previousTick);

// The selection the text field opens with: the caller's, unless there is none (start -1)
// or it covers the whole text; then the caret at the end.
void OpeningSelection(int length, int presetStart, int presetEnd, int& start, int& end);
// What the delete button removes from a selection start..end: the selection itself, else the
// character before the caret, else (caret at the start) the first character.
void DeletionRange(int start, int end, int& from, int& to);

// The keyboard sets no length limit; a caller copies the text into its field with the
// field's bound (characters).
CString KeyboardTextWithin(const CString& text, int maxCharacters);
