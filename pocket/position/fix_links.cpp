#include "fix_index_users.h"
#include "fix_store_links.h"
#include "pocket/core/settings_vars.h"

int CFixStoreLinks::SelectedChecklist() { return igChecklistAuto; }
int CFixStoreLinks::GearDownChecklist() { return igChecklistGearDown; }

namespace {
CFixStoreLinks gDefaultStoreLinks;
CFixStoreLinks* gStoreLinks = &gDefaultStoreLinks;
IFixIndexUsers gDefaultIndexUsers;
IFixIndexUsers* gIndexUsers = &gDefaultIndexUsers;
}  // namespace

CFixStoreLinks& FixStoreLinks() { return *gStoreLinks; }
void SetFixStoreLinks(CFixStoreLinks* links) { gStoreLinks = links ? links : &gDefaultStoreLinks; }
IFixIndexUsers& FixIndexUsers() { return *gIndexUsers; }
void SetFixIndexUsers(IFixIndexUsers* users) { gIndexUsers = users ? users : &gDefaultIndexUsers; }
