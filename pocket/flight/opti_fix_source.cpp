#include "opti_fix_source.h"

#include <cfloat>

namespace {

// The store before the fix store is installed: no fixes, the four marks at fix 0 as after
// a reset of the fix store. The marks are kept so that writes read back.
class CEmptyOptiFixSource final : public IOptiFixSource {
 public:
  int LastFix() const override { return -1; }
  int SoaringStart() const override { return iSoaringStart; }
  int SoaringEnd() const override { return iSoaringEnd; }
  int SprintStart() const override { return iSprintStart; }
  int SprintEnd() const override { return iSprintEnd; }
  void SetSoaringStart(int fix) override { iSoaringStart = fix; }
  void SetSoaringEnd(int fix) override { iSoaringEnd = fix; }
  void SetSprintStart(int fix) override { iSprintStart = fix; }
  void SetSprintEnd(int fix) override { iSprintEnd = fix; }
  double Lat(int) const override { return 0.0; }
  double Lon(int) const override { return 0.0; }
  const double* UnitVec(int) const override { return kNorth; }
  int32_t Time(int) const override { return 0; }
  int32_t TimeFirst() const override { return 0; }
  float MapX(int, int) const override { return 0.0f; }
  float MapY(int, int) const override { return 0.0f; }
  float GetAltitude(int, int, BOOL) const override { return -FLT_MAX; }
  bool DeliversPressureAltitude() const override { return false; }
  bool DeliversGpsAltitude() const override { return false; }
  uint8_t TaskMark(int) const override { return 0xff; }
  void SetTaskMark(int, uint8_t) override {}
  int OldIndex(int) const override { return -1; }
  void SetOldIndex(int, int) override {}

 private:
  static constexpr double kNorth[3] = {0.0, 0.0, 1.0};
  int iSoaringStart = 0, iSoaringEnd = 0, iSprintStart = 0, iSprintEnd = 0;
};

CEmptyOptiFixSource gEmptySource;
IOptiFixSource* gSource = &gEmptySource;

}  // namespace

IOptiFixSource& OptiFixSource() { return *gSource; }

void SetOptiFixSource(IOptiFixSource* source) { gSource = source ? source : &gEmptySource; }
