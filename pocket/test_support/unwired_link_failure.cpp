// Linked into every test program of the glide computer: a link of a lower layer used while
// no link is installed fails the running test. Program code reports it in the log only; a
// test must install the fakes its code reaches (see the *_fakes.h headers beside the tests).
#include <gtest/gtest.h>

#include "pocket/core/link_report.h"

namespace {

void FailTest(const char* link) {
  ADD_FAILURE() << "The link " << link << " was used before it was installed: install a fake or the program's links.";
}

const bool gFailOnUnwiredLinks = (SetUnwiredLinkHandler(&FailTest), true);

}  // namespace
