// The settings tests run without a polar: the settings variables are the only copy.
#include "pocket/core/tests/polar_settings_link_fake.h"
#include "pocket/test_support/link_fakes_listener.h"

namespace {

void InstallCoreLinkFakes() {
  static CPolarSettingsLinkFake polar;
  SetPolarSettingsLink(&polar);
}

const bool gInstalled = linkfakes::InstallBeforeEachTest(&InstallCoreLinkFakes);

}  // namespace
