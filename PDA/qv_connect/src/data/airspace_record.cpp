#include "airspace_record.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerMetre = 8.999280057595393e-6;  // one degree is 60 x 1852 m
constexpr double kRad = M_PI / 180;

void Widen(AirspaceRecord& a, double lat, double lon) {
  a.m_south = std::min(a.m_south, lat);
  a.m_north = std::max(a.m_north, lat);
  a.m_west = std::min(a.m_west, lon);
  a.m_east = std::max(a.m_east, lon);
}

// Degrees of longitude that `degrees` of a great circle span east and west at this
// latitude (the cosine held off zero, so a shape at a pole stays finite).
double LongitudeSpan(double degrees, double latitude) {
  const double c = std::max(std::cos(latitude * kRad), 1e-6);
  return std::min(degrees / c, 180.0);
}

// Bearing (degrees clockwise from north, 0..360) of a point seen from the centre, in the
// flat frame the outline is drawn in (a degree of longitude shrunk by the cosine).
double FlatBearing(const AirspaceElement& centre, double lat, double lon) {
  const double x = (lon - centre.m_longitude) * std::cos(centre.m_latitude * kRad);
  const double b = std::atan2(x, lat - centre.m_latitude) / kRad;
  return b < 0 ? b + 360 : b;
}

double FlatDistance(const AirspaceElement& centre, double lat, double lon) {
  const double x = (lon - centre.m_longitude) * std::cos(centre.m_latitude * kRad);
  return std::hypot(x, lat - centre.m_latitude);
}

// An arc reaches further than its ends wherever it passes north, east, south or west of
// its centre: the box takes those points too, at the largest radius the arc has.
void WidenByArc(AirspaceRecord& a, const AirspaceElement& e) {
  Widen(a, e.m_startLat, e.m_startLon);
  Widen(a, e.m_endLat, e.m_endLon);
  const double radius = std::max({e.m_radius1 * kDegreesPerMetre, e.m_radius2 * kDegreesPerMetre,
                                  FlatDistance(e, e.m_startLat, e.m_startLon), FlatDistance(e, e.m_endLat, e.m_endLon)});
  const double from = FlatBearing(e, e.m_startLat, e.m_startLon);
  const double to = FlatBearing(e, e.m_endLat, e.m_endLon);
  // The clockwise sweep from `first` to `last`; ends that meet make a whole circle.
  const double first = e.m_clockwise ? from : to;
  double sweep = std::fmod((e.m_clockwise ? to - from : from - to) + 360, 360);
  if (sweep == 0) sweep = 360;
  const double span = LongitudeSpan(radius, e.m_latitude);
  const double cardinal[4][2] = {{radius, 0}, {0, span}, {-radius, 0}, {0, -span}};
  for (int i = 0; i < 4; ++i)
    if (std::fmod(90.0 * i - first + 360, 360) <= sweep)
      Widen(a, e.m_latitude + cardinal[i][0], e.m_longitude + cardinal[i][1]);
}

}  // namespace

void AddAirspaceElement(AirspaceRecord& airspace, const AirspaceElement& e) {
  switch (e.m_kind) {
    case AS_ELEMENT_ARC:
      Widen(airspace, e.m_latitude, e.m_longitude);
      WidenByArc(airspace, e);
      break;
    case AS_ELEMENT_CIRCLE: {
      // A degree of longitude shrinks with the cosine of the latitude, so the circle spans
      // h / cos(latitude) degrees east and west.
      const double h = e.m_radius1 * kDegreesPerMetre;
      const double w = LongitudeSpan(h, e.m_latitude);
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
