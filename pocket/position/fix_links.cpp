#include "fix_index_users.h"
#include "fix_store_links.h"
#include "pocket/core/link_report.h"

namespace {



CNullFixStoreLinks gUnwiredStoreLinks;
CFixStoreLinks* gStoreLinks = nullptr;
CNullFixIndexUsers gUnwiredIndexUsers;
IFixIndexUsers* gIndexUsers = nullptr;

}  // namespace

CFixStoreLinks& FixStoreLinks() { return InstalledLink(gStoreLinks, gUnwiredStoreLinks, "CFixStoreLinks"); }
void SetFixStoreLinks(CFixStoreLinks* links) { gStoreLinks = links; }
IFixIndexUsers& FixIndexUsers() { return InstalledLink(gIndexUsers, gUnwiredIndexUsers, "IFixIndexUsers"); }
void SetFixIndexUsers(IFixIndexUsers* users) { gIndexUsers = users; }
