#include "polar_settings_link.h"

#include "link_report.h"

namespace {

// Until the program installs its link the variables are the only copy.
class CUnwiredPolarSettingsLink final : public CPolarSettingsLink {
 public:
  void CopyFromPolar() override {}
  void CopyToPolar() override {}
  void LoadPolar(const CString&) override {}
};

CUnwiredPolarSettingsLink gUnwired;
CPolarSettingsLink* gLink = nullptr;

}  // namespace

CPolarSettingsLink& PolarSettingsLink() { return InstalledLink(gLink, gUnwired, "CPolarSettingsLink"); }
void SetPolarSettingsLink(CPolarSettingsLink* link) { gLink = link; }
