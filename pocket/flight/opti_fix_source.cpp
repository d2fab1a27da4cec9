#include "opti_fix_source.h"

#include "pocket/core/link_report.h"

namespace {

CNullOptiFixSource gEmptySource;
IOptiFixSource* gSource = nullptr;

}  // namespace

IOptiFixSource& OptiFixSource() { return InstalledLink(gSource, gEmptySource, "IOptiFixSource"); }

void SetOptiFixSource(IOptiFixSource* source) { gSource = source; }
