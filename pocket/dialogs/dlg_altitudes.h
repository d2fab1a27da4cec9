// Main-menu entry "Altitudes": page 1 sets the QNH directly or through the barometric
// altitude (the airfield elevation before take-off), the GPS use of final glide and
// airspace distances and the two safety heights; page 2 the gear-down advice and the
// correction added to GPS altitudes. Steps grow with quick repeated presses.
#pragma once
#include "pocket/dialogs/settings_page.h"

class CDlgAltitudes : public CSettingsPage {
 public:
  CDlgAltitudes();
  const AltitudeValues& Values() const { return m_values; }

 protected:
  void InitPage() override;
  void Apply() override;
  BOOL OnPageCommand(int id, int code) override;
  float StepOf(int field, int button, int count) override;
  void StepField(int field, float step) override;
  CString FieldText(int field) const override;

 private:
  // Snapshot of the latest fix's altitudes; the barometric and GPS fields follow.
  void Update();
  void CopyToFields();

  AltitudeValues m_values;
  bool m_hasGps = false;
  bool m_qnhKnown = false;
  float m_gpsAltitude = 0;  // m, with the geoid correction
};

class CDlgAltitudes2 : public CSettingsPage {
 public:
  CDlgAltitudes2();

 protected:
  void InitPage() override;
  void Apply() override;
  BOOL OnPageCommand(int id, int code) override;
  float StepOf(int field, int button, int count) override;
  void StepField(int field, float step) override;
  CString FieldText(int field) const override;

 private:
  void UpdateEnabling();
  // The terrain height under the latest fix; false when there is none.
  static bool TerrainUnderLatestFix(float& metres);
  bool Metres() const;
};
