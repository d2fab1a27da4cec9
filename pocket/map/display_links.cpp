#include "display_links.h"

#include "pocket/core/link_report.h"

namespace {


CNullDisplayLinks gUnwired;
CDisplayLinks* gInstalled = nullptr;

}  // namespace

CDisplayLinks& DisplayLinks() { return InstalledLink(gInstalled, gUnwired, "CDisplayLinks"); }
void SetDisplayLinks(CDisplayLinks* links) { gInstalled = links; }
