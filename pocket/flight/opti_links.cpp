#include "opti_links.h"

namespace {
COptiLinks gDefaultLinks;
COptiLinks* gLinks = &gDefaultLinks;
}  // namespace

COptiLinks& OptiLinks() { return *gLinks; }

void SetOptiLinks(COptiLinks* links) { gLinks = links ? links : &gDefaultLinks; }
