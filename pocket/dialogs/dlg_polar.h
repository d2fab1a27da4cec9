// The glider: its type (the loaded polar), take-off mass and bugs, with the choice of
// another polar, the polar graph and the coefficient report. Esc undoes everything,
// including a polar chosen meanwhile.
#pragma once
#include <vector>

#include "pocket/dialogs/field_dialog.h"

inline constexpr int IDC_POLAR_NAME = 1011;
inline constexpr int IDC_POLAR_CHOOSE = 1012;
inline constexpr int IDC_POLAR_MASS_CAPTION = 1109;
inline constexpr int IDC_POLAR_MASS_VALUE = 1173;
inline constexpr int IDC_POLAR_MASS_RESET = 1176;
inline constexpr int IDC_POLAR_BUGS_CAPTION = 1175;
inline constexpr int IDC_POLAR_BUGS_VALUE = 1174;
inline constexpr int IDC_POLAR_BUGS_RESET = 1099;
inline constexpr int IDC_POLAR_GRAPH = 1013;
inline constexpr int IDC_POLAR_COEFFICIENTS = 1014;
inline constexpr int IDC_POLAR_FILE_LIST = 1014;

class CDlgPolar : public CFieldDialog {
 public:
  explicit CDlgPolar(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  float m_mass = 0;  // pilot's mass unit
  float m_bugs = 0;  // percent

  // The fields into the polar (take-off mass, bugs), recalculated.
  void Store();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnStepButton(int button) override;
  void OnPaint() override;

 private:
  void LoadFields();
  void RefreshTexts();

  float m_savedMass = 0;
  int m_savedBugs = 0;
  CString m_savedName;
  RECT m_block{};  // left, top, right edge, bottom limit of the text block
};

// The polars to choose from: user polar files (".plr") and the built-in types. OK loads
// the chosen one into the live polar.
class CDlgPolarFile : public CFieldDialog {
 public:
  explicit CDlgPolarFile(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  std::vector<CString> m_choices;
  CListBox m_list;
};
