// What a list view keeps, shared by its message handling and its painting.
#pragma once

#include <string>
#include <vector>

#include "ui/control_common.h"
#include "ui/list_view.h"

namespace platform::ui {

struct ListViewRow {
  std::vector<std::wstring> texts;  // per sub-item; a missing entry is empty
  std::vector<bool> callback;       // per sub-item: the text is asked for (LPSTR_TEXTCALLBACK)
  int image = I_IMAGENONE;
  LPARAM param = 0;
  UINT state = 0;
};

struct ListViewColumn {
  int subItem = 0;
};

struct ListViewState : ControlState {
  HWND header = nullptr;
  std::vector<ListViewColumn> columns;  // parallel to the header's items
  std::vector<ListViewRow> rows;        // rows of a list that keeps its items
  std::vector<UINT> ownerStates;        // states of an owner-data list, one per row
  int ownerCount = 0;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST normalImages = nullptr;
  DWORD exStyle = 0;
  int top = 0;
  int xOffset = 0;
  int rowHeight = 0;
  int selectionMark = -1;
  bool focus = false;
  bool redraw = true;
  COLORREF background = 0xFF000000;  // CLR_DEFAULT: the window colour
  std::wstring typed;                // incremental search text
  DWORD typedAt = 0;
};

// Layout of a list view, in client pixels.
struct ListViewLayout {
  RECT rows;       // where rows are drawn
  bool vScroll = false;
  bool hScroll = false;
  int totalWidth = 0;  // sum of the column widths
};

constexpr int kListScrollSize = 13;

ListViewState* ListViewOf(HWND h);
int ListViewCount(HWND h);
bool ListViewOwnerData(HWND h);
ListViewLayout ListViewLayoutOf(HWND h);
int ListViewVisibleRows(HWND h);
UINT ListViewStateOf(HWND h, int row);
// Column `column`'s header item: left and right in client pixels, format.
bool ListViewColumnSpan(HWND h, int column, int& left, int& right, int& fmt);
// The text and image of a cell, asking the parent (LVN_GETDISPINFO) where the list does not
// keep them. `image` is I_IMAGENONE when there is none.
std::wstring ListViewCellText(HWND h, int row, int subItem);
int ListViewRowImage(HWND h, int row);
LPARAM ListViewRowParam(HWND h, int row);
void ListViewPaint(HWND h);
// Notifications to the parent; answers the parent's result.
LRESULT ListViewNotify(HWND h, NMHDR& hdr);

// Keeps the header scrolled with the rows (header_control.cpp).
void SetHeaderOffset(HWND header, int offset);

}  // namespace platform::ui
