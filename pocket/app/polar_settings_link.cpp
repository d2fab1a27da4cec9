/*
 * Copies glider settings between the settings variables and pgPolar in both directions. The object
 * is registered by address and therefore lives at file scope. Without a polar the copies and the
 * load do nothing, and the settings keep their values.
 */
#include "pocket/app/polar_settings_link.h"

#include <cmath>

#include "pocket/core/polar_settings_link.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/polar.h"

namespace {

class CAppPolarSettingsLink : public CPolarSettingsLink {
 public:
  void CopyFromPolar() override {
    if (pgPolar == nullptr) return;
    sgPolarName = pgPolar->StoredName();
    fgMacCready = pgPolar->GetMacCready();
    fgTakeOffMass = pgPolar->fTakeOffMass;
    igBugs = pgPolar->iBugs;
    fgSafetyAltitude = pgPolar->fSafetyAltitude;
    igBestGlideAlt = pgPolar->lBestGlideAlt;
  }

  void CopyToPolar() override {
    if (pgPolar == nullptr) return;
    pgPolar->SetMacCready(fgMacCready);
    // A mass that is no mass at all would turn every figure of the polar into NaN.
    if (std::isfinite(fgTakeOffMass) && fgTakeOffMass > 0)
      pgPolar->fTakeOffMass = fgTakeOffMass;
    else
      pgPolar->ResetMass();
    pgPolar->iBugs = igBugs;
    pgPolar->fSafetyAltitude = fgSafetyAltitude;
    pgPolar->lBestGlideAlt = igBestGlideAlt;
    pgPolar->Recalculate();
    // Reads the values back after the recalculation, so the settings show what the polar holds,
    // for example the reset mass instead of a rejected one.
    CopyFromPolar();
  }

  // Takes over only the name, mass and bugs; MacCready, the safety altitude and the best-glide
  // limit keep their settings.
  void LoadPolar(const CString& name) override {
    if (pgPolar == nullptr) return;
    pgPolar->Load(name);
    sgPolarName = pgPolar->StoredName();
    fgTakeOffMass = pgPolar->fTakeOffMass;
    igBugs = pgPolar->iBugs;
  }
};

CAppPolarSettingsLink gAppPolarSettingsLink;

}  // namespace

void InstallPolarSettingsLink() { SetPolarSettingsLink(&gAppPolarSettingsLink); }
