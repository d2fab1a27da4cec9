// Sets the program's local date and time (never the host's clock) with five value fields
// (day, month, year, hour, minute) and the step buttons: tap a value or its label, then
// step it.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/date_fields.h"
#include "pocket/dialogs/page_ground.h"

inline constexpr unsigned kIddDateAndTime = 208;
inline constexpr int IDC_DATE_MINUS = 1094;
inline constexpr int IDC_DATE_PLUS = 1095;
inline constexpr int IDC_DATE_MINUS5 = 1096;
inline constexpr int IDC_DATE_PLUS5 = 1097;
inline constexpr int IDC_DATE_SET_NOW = 1002;
// Value statics of the fields in EDateField order, and their labels.
extern const int kDateValueIds[kDateFieldCount];
extern const int kDateLabelIds[kDateFieldCount];

class CDlgDateAndTime : public CGroundDialog {
 public:
  CDlgDateAndTime();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int Selected() const { return m_selected; }
  float Value(int field) const { return m_values[field]; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  void Select(int field);
  void Step(float step);
  void WriteValue(int field);

  float m_values[kDateFieldCount] = {};
  int m_selected = -1;
};
