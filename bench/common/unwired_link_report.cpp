// Linked into every benchmark of the glide computer's code. A link used while none is
// installed answers "nothing there", so the bench would time another computation than the
// one it names: the first use of each such link is written to standard error, where
// CTest's run of the bench fails on it (bench/CMakeLists.txt).
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "pocket/core/link_report.h"

namespace {

void NameOnStandardError(const char* link) {
  static std::mutex lock;
  static std::set<std::string> named;
  std::lock_guard<std::mutex> guard(lock);
  if (named.insert(link).second) std::fprintf(stderr, "bench: the link %s was used before it was installed\n", link);
}

const bool gReported = (SetUnwiredLinkHandler(&NameOnStandardError), true);

}  // namespace
