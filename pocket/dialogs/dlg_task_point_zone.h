// The observation-zone editor of the working task's points: the point and zone kind, the
// radii or line lengths, the sector angle and AAT bearings, "open", with a live preview of
// the zone and the legs. Edits a copy; OK writes it back into task 0.
#pragma once
#include "pocket/dialogs/nav_dialog.h"
#include "pocket/dialogs/zone_edit_model.h"

class CDlgTaskPointZone : public CNavDialog {
 public:
  explicit CDlgTaskPointZone(CTasks& tasks);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { Finish(0); }
  CZoneEditModel& Model() { return m_model; }

  // The task point the dialog starts at and, after OK, the one shown last.
  int m_selectedPoint = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFields() override;
  void OnStep(int field, bool coarse, bool up, int taps) override;
  bool FieldSelectable(int field) override;
  void OnPaint() override;

 private:
  void DrawPreview(CDC& dc);
  CZoneEditModel m_model;
  CString m_unit;
};

// Command 32828 ("Config WP"): the dialog for task 0 from the point selected on the map;
// the point shown last becomes the selected one after OK. The dialog's result.
int RunTaskPointZoneDialog(int& selectedPoint);
