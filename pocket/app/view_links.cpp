#include "pocket/app/view_links.h"

#include <atomic>

#include "pocket/core/link_report.h"

namespace {

CNullViewLinks gUnwired;
std::atomic<CViewLinks*> gLinks{nullptr};

}  // namespace

CViewLinks& ViewLinks() { return InstalledLink(gLinks.load(), gUnwired, "CViewLinks"); }

void SetViewLinks(CViewLinks* links) { gLinks.store(links); }
