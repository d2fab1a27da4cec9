#include "polar_settings_link.h"

namespace {
CPolarSettingsLink gDefaultLink;
CPolarSettingsLink* gLink = nullptr;
}  // namespace

CPolarSettingsLink& PolarSettingsLink() { return gLink != nullptr ? *gLink : gDefaultLink; }
void SetPolarSettingsLink(CPolarSettingsLink* link) { gLink = link; }
