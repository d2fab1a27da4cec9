// What every settings page shares: it fills the screen, paints its own background, edits
// numbers in value fields chosen by tapping and changed with the four step buttons, and
// ends with OK (1: applied), Esc (0: nothing changed) or the page button (2: applied, open
// the next page). A page names its fields, their steps and limits, and what applying does.
#pragma once
#include <vector>

#include "mfc/framework.h"
#include "pocket/dialogs/field_page.h"
#include "pocket/dialogs/settings_steps.h"

// A drop-down list of a page, reached through its window (the framework keeps no list
// object for a control of a template). A missing control answers -1 and ignores changes.
class PageList {
 public:
  PageList(const CWnd& page, int id) : m_list(::GetDlgItem(page.m_hWnd, id)) {}
  explicit operator bool() const { return m_list != nullptr; }
  int AddString(LPCWSTR text) const { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  // Adds an item carrying `data`.
  void Add(LPCWSTR text, int data) const;
  int GetCount() const { return Send(CB_GETCOUNT); }
  int GetCurSel() const { return Send(CB_GETCURSEL); }
  void SetCurSel(int index) const { Send(CB_SETCURSEL, WPARAM(index)); }
  int GetItemData(int index) const { return Send(CB_GETITEMDATA, WPARAM(index)); }
  void ResetContent() const { Send(CB_RESETCONTENT); }
  // The data of the selected item, `none` without a selection.
  int SelectedData(int none) const;
  // Selects the item carrying `data`; FALSE (no selection) when none carries it.
  BOOL SelectData(int data) const;

 private:
  int Send(UINT message, WPARAM w = 0, LPARAM l = 0) const {
    return m_list != nullptr ? int(::SendMessage(m_list, message, w, l)) : -1;
  }
  HWND m_list;
};

class CSettingsPage : public CFieldPage {
 public:
  explicit CSettingsPage(const DialogTemplate* tmpl);
  ~CSettingsPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The selected field (-1 none) and the fields, for tests.
  int Selected() const { return m_selected; }
  const std::vector<PageField>& Fields() const { return m_fields; }
  // The step buttons and the field selection, as a tap would do them.
  void PressStep(int button);
  void SelectFieldAt(POINT client) { SelectSelectable(FieldAt(client)); }

 protected:
  // Fills the controls from the settings; fields are added here.
  virtual void InitPage() {}
  // Stores the page's choice into the settings (OK and the page button).
  virtual void Apply() {}
  // Esc: what a page that edits live puts back.
  virtual void Restore() {}
  // The signed step of a button on a field for the tap count; the step with its limits.
  virtual float StepOf(int /*field*/, int /*button*/, int /*count*/) { return 0; }
  virtual void StepField(int /*field*/, float /*step*/) {}
  // A field's text.
  virtual CString FieldText(int /*field*/) const { return CString(); }
  // Pages with their own commands handle them here; TRUE when handled.
  virtual BOOL OnPageCommand(int /*id*/, int /*code*/) { return FALSE; }

  // The page button's run: applied, then 2.
  void OnPageButton();
  // A field with its value in the shown unit.
  void AddField(int valueId, int labelId, float value);
  void SetFieldValue(int field, float value) { m_fieldValues[size_t(field)] = value; }
  float FieldValue(int field) const { return m_fieldValues[size_t(field)]; }
  void ShowFieldTexts();
  void ShowFieldText(int field);
  // Selection repaint: the old field's rectangles back to the background, the new one's
  // highlighted, their statics redrawn.
  void ChangeSelection(int field) { CFieldPage::ChangeSelection(field); }
  bool FieldEnabled(int field) { return FieldSelectable(field); }
  void EnableControl(int id, bool enable);
  void ShowControl(int id, bool show);
  // A settings page ending: the 100 ms pause keeps the tap from reaching the map.
  void EndPage(int result, bool pause);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

  // Pauses before ending with OK and with the page button.
  bool m_pauseOnOk = true;
  bool m_pauseOnNext = false;

 private:
  std::vector<float> m_fieldValues;  // one per field
};

// The page cycle of a menu entry: pages in turn while a run ends with 2 (after the last
// the first again); the first run that ends otherwise is the result. A factory returns
// -1 for a page left out of the cycle (as if left with the page button).
using PageRunner = int (*)();
int RunPageCycle(const std::vector<PageRunner>& pages);
