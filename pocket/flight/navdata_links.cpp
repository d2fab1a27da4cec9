#include "navdata_links.h"

#include <atomic>

#include "pocket/core/link_report.h"

namespace {


CNullNavDataLinks gUnwired;
std::atomic<CNavDataLinks*> gLinks{nullptr};

}  // namespace

CNavDataLinks& NavDataLinks() { return InstalledLink(gLinks.load(), gUnwired, "CNavDataLinks"); }

void SetNavDataLinks(CNavDataLinks* links) { gLinks.store(links); }
