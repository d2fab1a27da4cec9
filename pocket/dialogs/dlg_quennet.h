// The in-flight Quennet calculator: ground speed against indicated airspeed gives the
// along-track wind; with the bugged best glide ratio and the ballast it shows the best glide
// over ground, its speed, and the true airspeed and sink there. Every half second the
// entered values go to the live polar; OK keeps them, Esc puts the mass and ratio back.
#pragma once
#include "pocket/dialogs/field_dialog.h"
#include "pocket/dialogs/quennet_calc.h"

inline constexpr int IDC_QUENNET_GROUND = 1241;
inline constexpr int IDC_QUENNET_BEST = 1098;
inline constexpr UINT_PTR kQuennetTimer = 1;

class CDlgQuennet : public CFieldDialog {
 public:
  explicit CDlgQuennet(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  QuennetCalc m_calc;
  QuennetFigures m_figures;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnStepButton(int button) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;

 private:
  void RefreshText(int field);
  void DrawFigures(CDC& dc);

  float m_savedMass = 0;
  RECT m_figuresRect{};
};
