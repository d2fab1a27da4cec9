// The mechanics every full-screen modal page of the glide computer with value fields
// shares: fields are picked by a tap on their caption or value (the picked one stands on
// yellow) and changed by the four step buttons "-", "+", "- -", "+ +", whose quick presses
// on one field are counted so that a held rhythm takes bigger steps; the page stands on its
// own ground colour and pauses 100 ms before it ends, so that the closing tap does not
// reach the map below.
//
// The families of pages differ only in their look and their protocol: the settings pages
// (CSettingsPage: apply, restore, page button), the utility dialogs (CFieldDialog) and
// the navigation dialogs (CNavDialog: white ground, the whole field area highlighted).
#pragma once
#include <vector>

#include "mfc/framework.h"
#include "pocket/dialogs/page_ids.h"
#include "pocket/dialogs/step_buttons.h"

inline constexpr COLORREF kSelectedFieldColour = RGB(255, 255, 0);

// What of a picked field stands on yellow: the caption's and the value's own rectangles,
// or the whole area from one to the other (which a tap also picks the field by).
enum class FieldHighlight { kEachControl, kWholeArea };

// One field: its value and caption controls and their client rectangles, grown by 3 pixels.
struct PageField {
  int valueId = 0;
  int labelId = 0;
  RECT valueRect{};
  RECT labelRect{};
  // Both rectangles and what lies between them.
  RECT Area() const;
};

class CFieldPage : public CDialog {
 public:
  CFieldPage(const DialogTemplate* tmpl, CWnd* parent, FieldHighlight highlight, COLORREF ground);
  ~CFieldPage() override;

  // The picked field, -1 none.
  int SelectedField() const { return m_selected; }

 protected:
  // Registers a field; measured at once when the page's window exists.
  void AddPageField(int valueId, int labelId);
  // Measures every field's rectangles from its controls' places.
  void MeasureFields();
  // The field whose rectangles hold the point (the first; of overlapping whole areas the
  // last), -1 none.
  int FieldAt(POINT client) const;
  // The field a control belongs to (its value, or its caption too when `labelToo`), -1 none.
  int FieldOfControl(int id, bool labelToo = true) const;
  // Whether a field can be picked now: its value control is enabled.
  virtual bool FieldSelectable(int field);
  // Picks a field when it can be picked, else none.
  void SelectSelectable(int field);
  // Picks a field (-1 none) as it stands: the old one's yellow is removed, the new one's painted.
  void ChangeSelection(int field);

  // The step button (kStepMinus ... kStepPlusPlus) of a control id, -1 for another control.
  static int StepButtonOf(int id);
  // Counts a step press on the picked field: 0, or one more for each quick press after.
  int CountStepPress();
  void ResetStepPresses() { m_taps = TapCounter{}; }

  // The page's ground over the whole client area, then the picked field's yellow.
  void FillGround(CDC& dc);
  void PaintSelectedField(CDC& dc);
  // The colours of a control: the picked field's controls (and `m_alwaysHighlighted`) on
  // yellow; with `m_controlsOnGround`, statics and buttons on the page's ground; else the
  // standard.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  bool IsHighlightedControl(int id) const;

  // The pause that keeps the closing tap off the map, then the end of the run.
  void PauseAndEnd(int result);
  // The client rectangle of a control, empty when it is missing.
  RECT ControlRect(int id) const;

  std::vector<PageField> m_fields;
  int m_selected = -1;
  // Statics always drawn on the yellow (the units page's variation).
  std::vector<int> m_alwaysHighlighted;
  bool m_controlsOnGround = true;
  COLORREF m_groundColour;
  CBrush m_yellow;
  CBrush m_ground;

 private:
  void PaintField(CDC& dc, int field, CBrush& brush);
  void RepaintField(int field, bool highlighted);
  FieldHighlight m_highlight;
  TapCounter m_taps;
};
