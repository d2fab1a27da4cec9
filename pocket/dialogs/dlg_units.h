// Main-menu entry "Units": page 1 chooses the display unit of six quantities for the whole
// program; page 2 the units of the VOR and ETA info boxes and the magnetic variation.
#pragma once
#include "pocket/dialogs/settings_page.h"

class CDlgUnits : public CSettingsPage {
 public:
  CDlgUnits();

 protected:
  void InitPage() override;
  void Apply() override;
};

class CDlgUnits2 : public CSettingsPage {
 public:
  CDlgUnits2();
  float Variation() const { return m_variation; }

 protected:
  void InitPage() override;
  void Apply() override;
  BOOL OnPageCommand(int id, int code) override;

 private:
  void ShowVariation();
  float m_variation = 0;  // degrees, east positive
};
