#include "thumb_kinds.h"
#include "thumb_type.h"

namespace {

const int kWidths[kThumbTypeCount][kThumbSegments] = {
    {42}, {42}, {54}, {42}, {42}, {45}, {45}, {42}, {50}, {42, 42, 42, 42},
    {42}, {50}, {50}, {78}, {44, 44}, {50}, {232}, {50}, {45}, {88},
    {38, 44, 38}, {50}, {88}, {232}, {44}, {20, 50}, {100}, {45}, {100}, {100},
};

template <class Kind>
CThumb* Make(int type, HDC screen) {
  return new Kind(screen, kWidths[type], kThumbHeight);
}

}  // namespace

const int* ThumbWidths(int type) { return type >= 0 && type < kThumbTypeCount ? kWidths[type] : nullptr; }

CThumb* CreateThumb(int type, HDC screen) {
  using Factory = CThumb* (*)(int, HDC);
  static const Factory kMake[kThumbTypeCount] = {
      Make<CThumbGS>,          Make<CThumbTAS>,         Make<CThumbQNH>,          Make<CThumbTrack>,
      Make<CThumbTC>,          Make<CThumbOptiTriangle>, Make<CThumbOptiOLCjojo>, Make<CThumbLD>,
      Make<CThumbAlt>,         Make<CThumbPlanTask>,    Make<CThumbAverager>,     Make<CThumbTimeGPS>,
      Make<CThumbWindGraphic>, Make<CThumbWindNumeric>, Make<CThumbGoal>,         Make<CThumbMC>,
      Make<CThumbNearestAS>,   Make<CThumbAltRadar>,    Make<CThumbOptiDMStJojo>, Make<CThumbAltBaro>,
      Make<CThumbNextWP>,      Make<CThumbStartGate>,   Make<CThumbAltGPS>,       Make<CThumbQuennet>,
      Make<CThumbGoal2>,       Make<CThumbFlarm>,       Make<CThumbOptiOLCliga>,  Make<CThumbOptiAAT>,
      Make<CThumbVOR>,         Make<CThumbETA>,
  };
  return type >= 0 && type < kThumbTypeCount ? kMake[type](type, screen) : nullptr;
}
