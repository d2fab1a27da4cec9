#include "opti_links.h"

#include "pocket/core/link_report.h"

namespace {

// Until the program installs its links: no boxes, no task, nothing to announce.
class CUnwiredOptiLinks final : public COptiLinks {
 public:
  void AnnounceFlarmTraffic() override {}
  int BoxState(int) override { return 0; }
  void SetBoxState(int, int) override {}
  void SetBoxValue(int, float) override {}
  void SetBoxInt(int, int) override {}
  void RefreshBox(int) override {}
  int TaskTargetPoint() override { return -1; }
  void WpNext() override {}
};

CUnwiredOptiLinks gUnwired;
COptiLinks* gLinks = nullptr;

}  // namespace

COptiLinks& OptiLinks() { return InstalledLink(gLinks, gUnwired, "COptiLinks"); }

void SetOptiLinks(COptiLinks* links) { gLinks = links; }
