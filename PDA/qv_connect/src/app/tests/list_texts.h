// What a list shows whole: a column whose title and every cell text fit between the
// margins the list and its header draw with (cells: 2 before and 3 after the text, and the
// small image first in column 0; titles: 4 on each side).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mfc/framework.h"
#include "ui/image_list.h"

namespace qvtest {

inline void ExpectColumnShowsItsTextsWhole(CListCtrl& list, int column, const char* what) {
  const int width = list.GetColumnWidth(column);
  int imageWidth = 0, imageHeight = 0;
  const auto images = reinterpret_cast<HIMAGELIST>(list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
  const int image = column == 0 && ImageList_GetIconSize(images, &imageWidth, &imageHeight) ? imageWidth + 2 : 0;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const CString text = list.GetItemText(row, column);
    EXPECT_LE(image + 2 + list.GetStringWidth(text) + 3, width)
        << what << ": \"" << std::string(text.Str().begin(), text.Str().end()) << "\" is cut in column " << column;
  }
  wchar_t title[128] = {};
  LVCOLUMN c{LVCF_TEXT, 0, 0, title, 128, 0, 0, 0};
  list.SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
  EXPECT_LE(4 + list.GetStringWidth(title) + 4, width) << what << ": the title of column " << column << " is cut";
}

}  // namespace qvtest
