// The position layer's tests run without the program above it: every test starts with the
// do-nothing fakes of the links this layer and the flight layer use, and installs its own
// where it looks.
#include "fix_store_link_fakes.h"
#include "pocket/test_support/link_fakes_listener.h"

namespace {
const bool gInstalled = linkfakes::InstallBeforeEachTest(&InstallPositionLinkFakes);
}  // namespace
