#include "Tessaro/src/wizard/InstallCombo.h"

int CInstallCombo::AddItem(const std::wstring& text, DWORD_PTR data) {
  const int index = AddString(text.c_str());
  if (index >= 0) SetItemData(index, data);
  return index;
}

int CInstallCombo::FindData(DWORD_PTR data) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetItemData(i) == data) return i;
  return -1;
}

void CInstallCombo::SelectData(DWORD_PTR data) { SetCurSel(FindData(data)); }

DWORD_PTR CInstallCombo::GetCurrentData() const {
  const int sel = GetCurSel();
  return sel < 0 ? 0 : GetItemData(sel);
}

std::wstring CInstallCombo::GetCurrentText() const {
  const int sel = GetCurSel();
  wchar_t text[512] = {};
  if (sel < 0)
    ::GetWindowText(m_hWnd, text, 511);
  else if (SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(sel)) < 511)
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  return text;
}

int CInstallCombo::SelectText(const std::wstring& text) {
  if (GetCount() == 0) return -1;
  int found = 0;
  for (int i = 0, n = GetCount(); i < n; ++i) {
    wchar_t item[512] = {};
    if (SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i)) >= 511) continue;
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    if (std::wstring(item).rfind(text, 0) == 0) {
      found = i;
      break;
    }
  }
  SetCurSel(found);
  return found;
}

void CInstallCombo::Clear() {
  while (GetCount() > 0) DeleteString(0);
}
