// Puts chosen groups of settings back to their defaults: the action assignments (menus,
// keys, screen corners; only where empty; the hx4700 key layout), the info-box layouts and
// the zoom factors. Run modal, after an upgrade and from the settings.
#pragma once

#include "mfc/framework.h"

class CDlgResetDefaults : public CDialog {
 public:
  explicit CDlgResetDefaults(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;

  // The check boxes; menus, keys and screen corners start ticked, the hx4700 layout on
  // that device only.
  int m_menus = 1;
  int m_keys = 1;
  int m_corners = 1;
  int m_onlyIfEmpty = 0;
  int m_hx4700 = 0;
  int m_thumbs = 0;
  int m_zoom = 0;

  // What OK does once the boxes are read; the dialog's window is not needed for it.
  void ApplyChoices();

 protected:
  // The page and its texts and boxes on the dialog colour.
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CBrush m_ground;
};

// The shipped zoom factor of a level: 1/8 .. 16 doubling from level 0; a level 0 to 2
// with a map file of its own shows that file at its own scale, factor 1.
double DefaultZoomFactor(int level, bool hasMapFile);
