// The settings file's polar link for tests of the settings file alone: the variables are the
// only copy of the polar's values.
#pragma once
#include "pocket/core/polar_settings_link.h"

class CPolarSettingsLinkFake : public CPolarSettingsLink {
 public:
  void CopyFromPolar() override {}
  void CopyToPolar() override {}
  void LoadPolar(const CString&) override {}
};
