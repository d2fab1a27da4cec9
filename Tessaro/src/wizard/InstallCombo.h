// CInstallCombo: a combo box with item-data helpers for the wizard pages.
#pragma once

#include <string>

#include "mfc/controls.h"

class CInstallCombo : public CComboBox {
 public:
  int AddItem(const std::wstring& text, DWORD_PTR data);
  int FindData(DWORD_PTR data) const;
  void SelectData(DWORD_PTR data);
  DWORD_PTR GetCurrentData() const;
  std::wstring GetCurrentText() const;
  // Selects the first item beginning with `text`, else the first item; answers the selection.
  int SelectText(const std::wstring& text);
  void Clear();
  int Count() const { return GetCount(); }
};
