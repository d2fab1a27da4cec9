// The common ground of the navigation dialogs: a full-screen modal page that closes after
// the short pause that keeps the closing tap off the map, and value fields picked by a tap
// (yellow highlight) and changed by the four step buttons "-", "+", "- -", "+ +", which
// count quick presses on the same field so that a held rhythm takes bigger steps.
#pragma once
#include <vector>

#include "mfc/framework.h"
#include "pocket/dialogs/page_ids.h"

inline constexpr DWORD kNavPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavDefault = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kNavText = WS_VISIBLE;
inline constexpr DWORD kNavValue = SS_RIGHT | SS_NOTIFY | WS_VISIBLE;
inline constexpr DWORD kNavPage = WS_POPUP | WS_VISIBLE | DS_ABSALIGN;

class CNavDialog : public CDialog {
 public:
  explicit CNavDialog(const DialogTemplate* tmpl) : CDialog(tmpl, nullptr) {}

  BOOL OnInitDialog() override;
  // The pause, then the end of the run.
  void Finish(int result);

  // Value fields.
  int SelectedField() const { return m_selected; }
  void SelectField(int field);
  int TapCount() const { return m_taps; }

 protected:
  struct Field {
    int valueId;
    int labelId;
    RECT rect;  // the union of both controls, grown by 3 pixels
  };
  void AddField(int valueId, int labelId);
  // Field texts and enabling; called after every change.
  virtual void ShowFields() {}
  // A step button on the selected field (coarse: "- -"/"+ +"); taps counts quick presses.
  virtual void OnStep(int /*field*/, bool /*coarse*/, bool /*up*/, int /*taps*/) {}
  // Whether a field can be selected now (its value control enabled, by default).
  virtual bool FieldSelectable(int field);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  RECT ControlRect(int id);

  std::vector<Field> m_fields;

 private:
  void PressStep(bool coarse, bool up);
  int m_selected = -1;
  int m_taps = 0;
  int m_lastStepField = -1;
  DWORD m_lastStepTick = 0;
  CBrush m_yellow{RGB(255, 255, 0)};
  CBrush m_background{RGB(255, 255, 255)};
};
