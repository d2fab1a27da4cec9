// The flight layer's tests run without the program above it: every test starts with the
// do-nothing fakes of the links the layer uses, and installs its own where it looks.
#include "flight_link_fakes.h"
#include "pocket/test_support/link_fakes_listener.h"

namespace {
const bool gInstalled = linkfakes::InstallBeforeEachTest(&InstallFlightLinkFakes);
}  // namespace
