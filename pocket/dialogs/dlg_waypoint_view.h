// How waypoints look on a map screen at its eight zoom levels, with a preview row per level
// drawn as configured: tap a row, change its values with "-" and "+". Changes take effect at
// once on the zoom table and the label fonts; Esc puts back what was there at opening.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/page_ground.h"
#include "pocket/dialogs/waypoint_look.h"

inline constexpr unsigned kIddWaypointView = 182;
inline constexpr int IDC_WPVIEW_SIZE = 1187;
inline constexpr int IDC_WPVIEW_TRANSPARENT = 1186;
// "-" and "+" of font size, weight, label length and symbol size.
inline constexpr int IDC_WPVIEW_SIZE_MINUS = 1192, IDC_WPVIEW_SIZE_PLUS = 1191;
inline constexpr int IDC_WPVIEW_WEIGHT_MINUS = 1098, IDC_WPVIEW_WEIGHT_PLUS = 1099;
inline constexpr int IDC_WPVIEW_LENGTH_MINUS = 1096, IDC_WPVIEW_LENGTH_PLUS = 1097;
inline constexpr int IDC_WPVIEW_SYMBOL_MINUS = 1100, IDC_WPVIEW_SYMBOL_PLUS = 1101;

class CDlgWaypointView : public CGroundDialog {
 public:
  // Remakes the label font of a map screen and zoom level after its size or weight changed.
  using FontMaker = void (*)(int screen, int level);

  explicit CDlgWaypointView(FontMaker makeFont = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int Screen() const { return m_screen; }
  int Selected() const { return m_selected; }
  // The client rectangle of preview row `level`.
  RECT Row(int level) const { return m_rows[level]; }

  static WaypointLook ReadLook(int screen, int level);
  static void WriteLook(int screen, int level, const WaypointLook& look);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  void Step(int field, int direction);
  void DrawRow(CDC& dc, int level);
  void RedrawRow(int level);
  void MakeFont(int level);

  FontMaker m_makeFont;
  int m_screen = 0;
  WaypointLook m_opening[8]{};
  RECT m_rows[8]{};
  int m_selected = 0;
};
