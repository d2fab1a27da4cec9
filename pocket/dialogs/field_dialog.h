// A full-screen page of the glide computer with value fields chosen by tapping: the chosen
// field's caption and value are painted on yellow and the four step buttons ("-", "+",
// "- -", "+ +") act on it. The page fills its background with the dialog colour and pauses
// 100 ms before it ends, so that the tap on its last button does not fall through to the
// map below.
#pragma once
#include <vector>

#include "mfc/framework.h"
#include "pocket/dialogs/page_ids.h"

inline constexpr COLORREF kSelectedFieldColour = RGB(255, 255, 0);

class CFieldDialog : public CDialog {
 public:
  explicit CFieldDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
  ~CFieldDialog() override;

  int SelectedField() const { return m_selected; }
  // Chooses a field (-1 none): the old one's yellow is removed, the new one's painted.
  void SelectField(int field);

 protected:
  // Registers a field once the controls exist; its caption and value rectangles are the
  // controls' places grown by 3 pixels.
  void AddField(int captionId, int valueId);
  // The field whose caption or value rectangle holds the point; -1 for none, or when that
  // field's value is disabled.
  int FieldAt(CPoint point) const;
  // A step button (0 "-", 1 "+", 2 "- -", 3 "+ +") was pressed while a field is chosen.
  virtual void OnStepButton(int /*button*/) {}
  // Pause, then end the run (IDOK, kPageEsc).
  void PauseAndEnd(int result);
  // The client rectangle of a control.
  RECT ControlRect(int id) const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnOK() override;
  void OnCancel() override;

  struct Field {
    int captionId;
    int valueId;
    RECT caption;
    RECT value;
  };
  std::vector<Field> m_fields;
  int m_selected = -1;
  CBrush m_yellow;
  CBrush m_background;

 private:
  void PaintField(int field, CBrush& brush);
};
