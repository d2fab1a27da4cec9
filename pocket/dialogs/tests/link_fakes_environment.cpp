// The dialogs' tests run without the program above them: every test starts with the
// do-nothing fakes of the links of the display and the layers below it, and installs its
// own where it looks.
#include "pocket/map/tests/display_link_fakes.h"
#include "pocket/test_support/link_fakes_listener.h"

namespace {
const bool gInstalled = linkfakes::InstallBeforeEachTest(&InstallMapLinkFakes);
}  // namespace
