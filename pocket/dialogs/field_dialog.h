// The utility dialogs' page (wind, MacCready, polar, Quennet, input pages, climb
// maximizer ...): a field page on the dialog colour whose fields are registered once the
// controls exist, whose step buttons go to the dialog as they are, and which ends with
// IDOK or kPageEsc after the pause.
#pragma once
#include "pocket/dialogs/field_page.h"

class CFieldDialog : public CFieldPage {
 public:
  explicit CFieldDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
  ~CFieldDialog() override;

  // Chooses a field (-1 none): the old one's yellow is removed, the new one's painted.
  void SelectField(int field) { ChangeSelection(field); }

 protected:
  // Registers a field once the controls exist.
  void AddField(int captionId, int valueId) { AddPageField(valueId, captionId); }
  // The field whose caption or value rectangle holds the point; -1 for none, or when that
  // field's value is disabled.
  int FieldAt(CPoint point);
  // A step button (0 "-", 1 "+", 2 "- -", 3 "+ +") was pressed while a field is chosen.
  virtual void OnStepButton(int /*button*/) {}

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnOK() override;
  void OnCancel() override;
};
