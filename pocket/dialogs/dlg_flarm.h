// How FLARM traffic warnings are presented: audio announcements from which level and with
// which break between them, visual warnings, and the targets on the map.
#pragma once
#include "pocket/dialogs/field_dialog.h"

inline constexpr int IDC_FLARM_LEVEL = 1288;
inline constexpr int IDC_FLARM_VISUAL = 1260;
inline constexpr int IDC_FLARM_AUDIO = 1259;
inline constexpr int IDC_FLARM_BREAK = 1286;
inline constexpr int IDC_FLARM_TARGETS = 1261;

class CDlgFlarm : public CFieldDialog {
 public:
  explicit CDlgFlarm(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CComboBox m_level;
  CComboBox m_break;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableBreak();
};
