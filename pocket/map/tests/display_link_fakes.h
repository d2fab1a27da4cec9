// The display's links for tests that do not care about the info boxes: no boxes, no fix
// (the Null links). Fakes that care about some of it derive from this and override that.
#pragma once
#include "pocket/map/display_links.h"
#include "pocket/position/tests/fix_store_link_fakes.h"

using CDisplayLinksFake = CNullDisplayLinks;

// The fake above and the fakes of the layers below, installed.
inline void InstallMapLinkFakes() {
  static CDisplayLinksFake display;
  InstallPositionLinkFakes();
  SetDisplayLinks(&display);
}
