// The glider polar's side of the settings file. The polar object lives in the flight layer
// and keeps the values the pilot flies with (glider type, MacCready, take-off mass, bugs,
// safety altitude, best-glide altitude limit); the settings file reads and writes them
// through its own variables (settings_vars.h). This link copies between the two, so the
// settings file sees the polar without the core reaching up into the flight layer.
//
// The program installs its link once the polar exists (SetPolarSettingsLink). A use before
// that is reported (link_report.h) and leaves the variables as they are.
#pragma once
#include "base/cstring.h"

class CPolarSettingsLink {
 public:
  virtual ~CPolarSettingsLink() = default;

  // The settings variables take the polar's current values: sgPolarName (the glider the
  // pilot chose, also while the program flies another in its place),
  // fgMacCready, fgTakeOffMass, igBugs, fgSafetyAltitude, igBestGlideAlt.
  virtual void CopyFromPolar() = 0;
  // The polar takes the variables' MacCready, take-off mass, bugs, safety altitude and
  // best-glide altitude limit, and is recalculated; sgPolarName takes its type name.
  virtual void CopyToPolar() = 0;
  // Loads the polar by its stored name (a name ending ".plr" is a polar file, any other a
  // built-in type); sgPolarName, fgTakeOffMass and igBugs then take what loading set.
  virtual void LoadPolar(const CString& /*name*/) = 0;
};

CPolarSettingsLink& PolarSettingsLink();
// Installs a link; nullptr uninstalls it. The object must outlive its use.
void SetPolarSettingsLink(CPolarSettingsLink* link);
