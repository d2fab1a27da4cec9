/*
 * Turns an airspace description into six-byte records appended to the caller's list.
 * ZS1AirspaceRecords fills the head as one 30-byte block, cuts it into five records, then walks
 * the outline elements in order, remembering the last position so that an arc can tell whether it
 * joins on. Arcs and circles get their step count from EvenSteps, which asks ZS1ArcStep for the
 * widest angle allowed. The record count is written back into the fifth head record last, once the
 * outline is complete.
 */
#include "PDA/qv_connect/src/zan/zs1_airspace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMetresPerDegree = 111120;
constexpr double kFeetPerMetre = 3.2808399;
constexpr double kPolygonStep = 20000;

// The sign is applied after the parts are summed, so 10.5 degrees south gives -(10 * 3600 + 30 *
// 60) = -37800.
int ArcSeconds(double degrees, bool longitude) {
  const CGeoCoord c(degrees, longitude, 60);
  const int value = c.Degrees() * 3600 + c.Minutes() * 60 + c.Fraction();
  const bool negative = c.Hemisphere() == kHemisphereSouth || c.Hemisphere() == kHemisphereWest;
  return negative ? -value : value;
}

// Integer division truncates toward zero, so the negative branch adds 59 to round away from it:
// -61 gives -(120 / 60) = -2, where -61 / 60 would give -1.
int MinutesDown(int arcSeconds) { return arcSeconds >= 0 ? arcSeconds / 60 : -((-arcSeconds + 59) / 60); }
int MinutesUp(int arcSeconds) { return -MinutesDown(-arcSeconds); }

// One arc-minute is a nautical mile of 1852 m, so 5000 m gives 161.99, rounded to 162.
int RadiusArcSeconds(double metres) { return RoundToInt(metres * 60 / 1852); }

// The number of even steps that sweep `swept` radians with none wider than the step of the
// radius, within the least and most the recorder takes: a last step left over would span up
// to two steps (a closing chord further inside the curve, or longer than 20 km), and a
// step wider than a short arc would draw past its end.
int EvenSteps(double swept, double radius, int least) {
  // The small deduction keeps rounding noise from adding a step: a circle of 1 km radius divides
  // by pi / 4 into 8, and a quotient a hair above 8 must not become 9.
  const double steps = std::ceil(swept / ZS1ArcStep(radius) - 1e-9);
  if (!(steps > least)) return least;  // a radius that gives no step (NaN) too
  // The count is stored in one byte and a circle stores one more than its steps, so 200 still
  // fits.
  return steps < 200 ? static_cast<int>(steps) : 200;
}

// High byte first; negative values go out in two's complement, so -162 becomes FF 5E.
void Put16(uint8_t* at, int value) {
  at[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
  at[1] = static_cast<uint8_t>(value & 0xFF);
}

ZS1Record RadiusRecord(int arcSeconds, int count) {
  ZS1Record r{};
  Put16(r.data(), arcSeconds);
  r[2] = static_cast<uint8_t>(count);
  return r;
}

}  // namespace

ZS1Record ZS1PointRecord(double latitude, double longitude, uint8_t code) {
  // The masks cut the two's complement to the field width. 48.5 degrees north is 174600, or 2AA08
  // in hex, which with code A0 gives the bytes A2 AA 08.
  const uint32_t lat = static_cast<uint32_t>(ArcSeconds(latitude, false)) & 0xFFFFF;
  const uint32_t lon = static_cast<uint32_t>(ArcSeconds(longitude, true)) & 0xFFFFFF;
  return {static_cast<uint8_t>((code & 0xF0) | (lat >> 16)), static_cast<uint8_t>(lat >> 8),
          static_cast<uint8_t>(lat), static_cast<uint8_t>(lon >> 16), static_cast<uint8_t>(lon >> 8),
          static_cast<uint8_t>(lon)};
}

std::array<uint8_t, 3> ZS1AltitudeField(int kind, double altitude) {
  int code;
  double value;
  if (kind == AS_REF_GND) {
    code = 0;
    value = altitude * kFeetPerMetre;
  } else if (kind == AS_REF_FL) {
    code = 2;
    value = altitude * 100;
  } else {
    code = 1;
    value = altitude * kFeetPerMetre;
  }
  // Both branches in metres and the flight level arrive here as feet, and the division drops the
  // odd ones: 1000 m is 3281 feet, stored as 328, and level 65 is 6500 feet, stored as 650.
  const int tens = RoundToInt(value) / 10;
  return {static_cast<uint8_t>(code), static_cast<uint8_t>((tens >> 8) & 0xFF), static_cast<uint8_t>(tens & 0xFF)};
}

std::string ZS1AirspaceName(const CString& name) {
  std::string text;
  for (wchar_t c : name.Str()) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    switch (c) {
      case L' ': break;
      case L'\u00DC': case L'\u00FC': text += "UE"; break;
      case L'\u00D6': case L'\u00F6': text += "OE"; break;
      case L'\u00C4': case L'\u00E4': text += "AE"; break;
      case L'\u00DF': text += "SS"; break;
      default: {
        const bool known = c < 128 && c != 0 && std::string(ZS1Alphabet).find(static_cast<char>(c)) != std::string::npos;
        if (known) text += static_cast<char>(c);
      }
    }
  }
  // Cuts or pads to exactly twelve, which the caller needs because it overwrites positions 10 and
  // 11 by index.
  text.resize(12, ' ');
  return text;
}

char ZS1ClassLetter(int classNumber) {
  static const char kLetters[] = "ABCDEFGDRPDTPOS";
  return classNumber >= 0 && classNumber <= 14 ? kLetters[classNumber] : 'X';
}

double ZS1ArcStep(double radius) {
  double chord = kPi / 4;
  // The radius test also keeps the arcsine's argument below 1.
  if (radius > 10000) chord = std::min(chord, 2 * ClampedAsin(10000 / radius));
  const double sagitta = std::max(2 * std::atan(std::sqrt(2 * 200 / radius)), DegToRad(2));
  return std::min(sagitta, chord);
}

bool ZS1AirspaceRecords(std::vector<ZS1Record>& records, const AirspaceRecord& airspace) {
  // An index, not a pointer, because push_back may move the storage before the count is written
  // back.
  const size_t first = records.size();
  uint8_t head[30] = {};
  std::string name = ZS1AirspaceName(airspace.m_name);
  name[10] = ' ';
  name[11] = ZS1ClassLetter(airspace.m_class);
  for (int i = 0; i < 12; ++i) head[i] = ZS1CharCode(name[static_cast<size_t>(i)]);
  // Character codes end at 42, so adding 64 sets bit 6 and leaves the code readable below it.
  head[0] = static_cast<uint8_t>(head[0] + 64);
  const auto upper = ZS1AltitudeField(airspace.m_ceilingRef, airspace.m_ceiling);
  const auto lower = ZS1AltitudeField(airspace.m_floorRef, airspace.m_floor);
  std::copy(upper.begin(), upper.end(), head + 12);
  std::copy(lower.begin(), lower.end(), head + 15);
  // Whole arc-minutes rounded outward, so the box holds every point of the outline.
  Put16(head + 18, MinutesUp(ArcSeconds(airspace.m_north, false)));
  Put16(head + 20, MinutesDown(ArcSeconds(airspace.m_south, false)));
  Put16(head + 22, MinutesUp(ArcSeconds(airspace.m_east, true)));
  Put16(head + 24, MinutesDown(ArcSeconds(airspace.m_west, true)));
  for (int i = 0; i < 5; ++i) {
    ZS1Record r;
    std::copy(head + 6 * i, head + 6 * i + 6, r.begin());
    records.push_back(r);
  }

  double pLat = 0, pLon = 0;
  for (size_t index = 0; index < airspace.m_elements.size(); ++index) {
    const AirspaceElement& e = airspace.m_elements[index];
    if (e.m_kind == AS_ELEMENT_POINT) {
      if (index == 0) {
        records.push_back(ZS1PointRecord(e.m_latitude, e.m_longitude,
                                         airspace.m_output ? kZS1FirstPoint : kZS1FirstPointClear));
      } else {
        const double d = GeoDistance(pLat, pLon, e.m_latitude, e.m_longitude);
        // A long side is split evenly: 65 km gives n = 3, with points at one third, two thirds and
        // the end. The last pass lands on the element itself, so it is not pushed again.
        if (d > kPolygonStep) {
          const int n = std::max(2, static_cast<int>(d / kPolygonStep));
          for (int i = 1; i <= n; ++i)
            records.push_back(ZS1PointRecord(pLat + i * (e.m_latitude - pLat) / n,
                                             pLon + i * (e.m_longitude - pLon) / n, kZS1Point));
        } else {
          records.push_back(ZS1PointRecord(e.m_latitude, e.m_longitude, kZS1Point));
        }
      }
      pLat = e.m_latitude;
      pLon = e.m_longitude;
    } else if (e.m_kind == AS_ELEMENT_ARC) {
      // The comparison is exact: an arc starting at the very position where the last element ended
      // adds no second record for it.
      if (e.m_startLat != pLat || e.m_startLon != pLon)
        records.push_back(ZS1PointRecord(e.m_startLat, e.m_startLon, kZS1Point));
      records.push_back(ZS1PointRecord(e.m_latitude, e.m_longitude, kZS1ArcCentre));
      const double b1 = GeoBearing(e.m_latitude, e.m_longitude, e.m_startLat, e.m_startLon);
      const double b2 = GeoBearing(e.m_latitude, e.m_longitude, e.m_endLat, e.m_endLon);
      const bool clockwise = e.m_clockwise != 0;
      const double swept = DegToRad(clockwise ? BearingDelta(b1, b2) : BearingDelta(b2, b1));
      const double r = e.m_radius1;
      const int n = EvenSteps(swept, r, 2);
      const double s = swept / n;
      const int radius = RadiusArcSeconds(r);
      // The sign of the radius carries the direction, and n counts the records that follow: n - 1
      // computed points and the end. A quarter turn at 10 km radius gives n = 4.
      records.push_back(RadiusRecord(clockwise ? radius : -radius, n));
      // A degree of longitude shrinks with the cosine of the latitude, so the east-west offset is
      // divided by it.
      const double cosLat = std::cos(DegToRad(e.m_latitude));
      for (int i = 1; i < n; ++i) {
        const double bearing = DegToRad(b1) + (clockwise ? i * s : -i * s);
        records.push_back(ZS1PointRecord(e.m_latitude + std::cos(bearing) * r / kMetresPerDegree,
                                         e.m_longitude + std::sin(bearing) * r / (kMetresPerDegree * cosLat),
                                         kZS1Computed));
      }
      // The given end is written instead of a computed one, so rounding opens no gap to an element
      // that starts there.
      records.push_back(ZS1PointRecord(e.m_endLat, e.m_endLon, kZS1Computed));
      pLat = e.m_endLat;
      pLon = e.m_endLon;
    } else if (e.m_kind == AS_ELEMENT_CIRCLE) {
      const double r = e.m_radius1;
      pLat = pLon = 0;
      if (r >= kZS1MaxCircleRadius) {
        QV_LOG_ERROR(L"radius to large, object %s ignored", airspace.m_name.GetString());
        continue;
      }
      records.push_back(ZS1PointRecord(e.m_latitude, e.m_longitude, kZS1CircleCentre));
      const int n = EvenSteps(2 * kPi, r, 6);
      const double s = 2 * kPi / n;
      // One more than the steps, because the first point is repeated: a 10 km radius gives 16
      // steps and a count of 17.
      records.push_back(RadiusRecord(RadiusArcSeconds(r), n + 1));
      const double cosLat = std::cos(DegToRad(e.m_latitude));
      ZS1Record firstPoint{};
      for (int i = 0; i < n; ++i) {
        const double angle = i * s;
        const ZS1Record point = ZS1PointRecord(e.m_latitude + std::sin(angle) * r / kMetresPerDegree,
                                               e.m_longitude + std::cos(angle) * r / (kMetresPerDegree * cosLat),
                                               kZS1Computed);
        // Kept so that the ring closes with identical bytes, whatever rounding a second
        // calculation at the full turn would bring.
        if (i == 0) firstPoint = point;
        records.push_back(point);
      }
      records.push_back(firstPoint);
    }
  }
  // Two less than the records appended: a lone 10 km circle appends 5 + 2 + 17 = 24 and stores 22.
  const int count = static_cast<int>(records.size() - first) - 2;
  records[first + 4][2] = static_cast<uint8_t>((count >> 8) & 0xFF);
  records[first + 4][3] = static_cast<uint8_t>(count & 0xFF);
  return true;
}
