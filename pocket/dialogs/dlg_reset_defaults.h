// Puts chosen groups of settings back to their defaults: the action assignments (menus,
// keys, screen corners; only where empty; the hx4700 key layout), the info-box layouts and
// the zoom factors. Run modal, after an upgrade and from the settings.
#pragma once

#include "mfc/framework.h"

class CDlgResetDefaults : public CDialog {
 public:
  explicit CDlgResetDefaults(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  // The check boxes.
  int m_menus = 0;
  int m_keys = 0;
  int m_corners = 0;
  int m_onlyIfEmpty = 0;
  int m_hx4700 = 0;
  int m_thumbs = 0;
  int m_zoom = 0;

  // What OK does once the boxes are read; the dialog's window is not needed for it.
  void ApplyChoices();
};
