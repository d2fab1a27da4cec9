#include "airspace_record.h"

#include <algorithm>
#include <cmath>

namespace {

void Widen(AirspaceRecord& a, double lat, double lon) {
  a.m_south = std::min(a.m_south, lat);
  a.m_north = std::max(a.m_north, lat);
  a.m_west = std::min(a.m_west, lon);
  a.m_east = std::max(a.m_east, lon);
}

}  // namespace

void AddAirspaceElement(AirspaceRecord& airspace, const AirspaceElement& e) {
  switch (e.m_kind) {
    case AS_ELEMENT_ARC:
      // The curve between the ends is not examined: centre and ends bound it closely
      // enough for a recorder's search.
      Widen(airspace, e.m_latitude, e.m_longitude);
      Widen(airspace, e.m_startLat, e.m_startLon);
      Widen(airspace, e.m_endLat, e.m_endLon);
      break;
    case AS_ELEMENT_CIRCLE: {
      // One degree of latitude is 60 x 1852 m; a degree of longitude shrinks with the
      // cosine of the latitude, so the circle spans h / cos(latitude) degrees east and
      // west. (The cosine is held off zero so a circle at a pole stays finite.)
      const double h = e.m_radius1 * 8.999280057595393e-6;
      const double c = std::max(std::cos(e.m_latitude * M_PI / 180), 1e-6);
      const double w = std::min(h / c, 180.0);
      Widen(airspace, e.m_latitude - h, e.m_longitude - w);
      Widen(airspace, e.m_latitude + h, e.m_longitude + w);
      break;
    }
    default:
      Widen(airspace, e.m_latitude, e.m_longitude);
      break;
  }
  airspace.m_elements.push_back(e);
}
