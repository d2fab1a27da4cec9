// The program's list and combo box controls.
//
// CFDRListCtrl: a report list with one int of item data per row, selection helpers, column
// widths that outlive the dialog (section "view_params", key "fview<view>_colum_<column>",
// when the list has a view number) and, with a sort header, rows sorted by the tapped
// column's text (a second tap on the same column reverses the order). Lists without the sort
// header keep their rows in the order the editing dialogs rely on.
// CDataComboBox: a combo box with item-data helpers.
#pragma once

#include <vector>

#include "mfc/framework.h"
#include "mfc/list_ctrl.h"

class CSortHeaderCtrl : public CHeaderCtrl {
 public:
  // Answers the previous sort column.
  int SetSortColumn(int column, bool ascending);
  int GetSortColumn() const { return m_hWnd ? m_sortColumn : 0; }
  bool IsSortAscending() const { return m_hWnd ? m_ascending : false; }
  // Draws an owner-drawn item: its text, and the sort column's triangle.
  void DrawItem(const DRAWITEMSTRUCT& item);

 private:
  int m_sortColumn = -1;
  bool m_ascending = true;
};

class CFDRListCtrl : public CListCtrl {
 public:
  static constexpr const wchar_t* kSection = L"view_params";

  CFDRListCtrl(DWORD extendedStyle, int viewNumber, bool useSortHeader);
  ~CFDRListCtrl() override;

  // Binds the list to dialog item `id` and sets its report style.
  BOOL Attach(UINT id, CWnd* parent);
  // Appends a column `widthInM` letters "M" wide, or as wide as the user left it.
  int InsertColumn(const CString& title, int widthInM, int alignment = LVCFMT_LEFT);
  int InsertColumn(UINT titleId, int widthInM, int alignment = LVCFMT_LEFT);
  void SaveColumnWidths();
  void DeleteAllColumns();
  // Widens `column` when its title or a text of its rows would be cut; never narrows it.
  void FitColumnToTexts(int column);
  // Gives `column` what the other columns leave of the list's width (the list shows no
  // horizontal scroll bar, so the columns beside it stay in view).
  void StretchColumn(int column);

  int AddItem(const CString& text, int data);
  int FindItemByData(int data) const;
  int GetFirstSelected() const;
  int GetFirstSelectedData() const;
  int GetSelectedData(std::vector<int>& data) const;
  void SelectItem(int row, bool select);
  virtual void SelectByData(int data, bool select);
  void SortByColumn(int column, bool ascending);
  // The column-header tap; true when the list sorted itself.
  bool OnColumnClick(int column);
  // Compares two rows by their text in the sort column, ignoring case.
  virtual int CompareItems(int dataA, int dataB);

  CSortHeaderCtrl& Header() { return m_header; }
  int ViewNumber() const { return m_viewNumber; }
  static CString WidthKey(int viewNumber, int column);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static int CompareRows(LPARAM a, LPARAM b, LPARAM self);

  DWORD m_extendedStyle;
  int m_viewNumber;
  bool m_useSortHeader;
  CSortHeaderCtrl m_header;
  bool m_sortAscending = true;
};

class CDataComboBox : public CComboBox {
 public:
  int AddItem(const CString& text, int data);
  int FindItemData(int data) const;
  CString GetSelectedText() const;
  int GetSelectedData() const;
  void RemoveAll();
  // Selects the first row that begins with `text` (ignoring case), searching from row 1 down
  // and row 0 last; row 0 when none does. Answers the selected row.
  int SelectText(const CString& text);
  void SelectByData(int data);
};
