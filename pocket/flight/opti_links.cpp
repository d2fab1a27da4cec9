#include "opti_links.h"

#include "pocket/core/link_report.h"

namespace {


CNullOptiLinks gUnwired;
COptiLinks* gLinks = nullptr;

}  // namespace

COptiLinks& OptiLinks() { return InstalledLink(gLinks, gUnwired, "COptiLinks"); }

void SetOptiLinks(COptiLinks* links) { gLinks = links; }
