// The navigation dialogs' page (zone, AAT/FAI, airspace alarm and settings, goals/GoTo,
// tasks ...): a full-screen field page on the dialog colour whose picked field's caption
// and value stand on yellow (a tap on either picks the field). Fields are registered
// before the controls exist and measured when the page opens; a step press goes to the
// dialog with its coarseness, direction and count of quick presses, and the field texts
// are shown again after it.
#pragma once
#include "pocket/dialogs/field_page.h"

inline constexpr DWORD kNavPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavDefault = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavText = WS_VISIBLE;
inline constexpr DWORD kNavValue = SS_RIGHT | SS_NOTIFY | WS_VISIBLE;
inline constexpr DWORD kNavPage = WS_POPUP | WS_VISIBLE | DS_ABSALIGN;

class CNavDialog : public CFieldPage {
 public:
  explicit CNavDialog(const DialogTemplate* tmpl);

  BOOL OnInitDialog() override;
  // The pause, then the end of the run.
  void Finish(int result) { PauseAndEnd(result); }

  // Picks a field when it can be picked, else none.
  void SelectField(int field) { SelectSelectable(field); }

 protected:
  void AddField(int valueId, int labelId) { AddPageField(valueId, labelId); }
  // Field texts and enabling; called after every change.
  virtual void ShowFields() {}
  // A step button on the selected field (coarse: "- -"/"+ +"); taps counts quick presses.
  virtual void OnStep(int /*field*/, bool /*coarse*/, bool /*up*/, int /*taps*/) {}

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Full screen again whenever the page becomes active.
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;

 private:
  void PressStep(int button);
};
