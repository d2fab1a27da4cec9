// Altitude limits and coordinates of the OpenAir file, and the pseudo airspace.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "airspace_store.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"

namespace {

constexpr float kMetresPerFoot = 0.3048780f;  // 1 / 3.28
constexpr float kFeetPerMetre = 3.28f;

// Leading integer of a text, clamped so that a runaway number cannot overflow.
int LeadingInt(const wchar_t* p) {
  wchar_t* end = nullptr;
  const long long v = std::wcstoll(p, &end, 10);
  return int(std::clamp<long long>(v, -1000000, 1000000));
}

// TRUE when the number at the start of the text is followed by the metre unit "M" (also
// "M MSL", "METERS"), not by "MSL" which means feet above mean sea level.
bool NumberInMetres(const CString& upper) {
  const wchar_t* p = upper.GetString();
  while (*p == L' ' || *p == L'\t') ++p;
  if (*p == L'-' || *p == L'+') ++p;
  if (!std::iswdigit(*p)) return false;
  while (std::iswdigit(*p) || *p == L'.') ++p;
  while (*p == L' ' || *p == L'\t') ++p;
  return *p == L'M' && std::wcsncmp(p, L"MSL", 3) != 0;
}

bool IsOnEarth(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= kPi / 2 + 1e-9 && std::fabs(lon) <= kPi + 1e-9;
}

}  // namespace

// Limit texts:
// | text | stored |
// |---|---|
// | "GND", "1500ft GND" | height above ground (ground flag 1), feet to metres |
// | "UNL" | FL 999.9 |
// | "FL95" | flight level: -(95 x 100 / 3.28) |
// | "095 STD" ("STD" at the fifth character or later) | flight level |
// | "3500 MSL", "3500ft" | feet above mean sea level |
// | "1000m", "1000 M MSL" | metres: the unit is honoured, a ceiling in metres read as feet
// |   | would be 3.28 times too low |
float CAirspace::ParseAltitude(const CString& text, int32_t& ground) {
  CString upper = text;
  upper.MakeUpper();
  upper.TrimLeft();
  const float unit = NumberInMetres(upper) ? 1.0f : kMetresPerFoot;
  if (upper.Find(L"GND") >= 0) {
    ground = 1;
    return float(LeadingInt(upper.GetString())) * unit;
  }
  ground = 0;
  if (upper.Find(L"UNL") >= 0) return kUnlimited;
  if (upper.Left(2) == L"FL") return float(LeadingInt(upper.GetString() + 2)) * -kMetresPerFlightLevel;
  const int value = LeadingInt(upper.GetString());
  const int std = upper.Find(L"STD");
  if (std >= 4) return float(value) * -kMetresPerFlightLevel;
  return float(value) * unit;
}

BOOL CAirspace::LimitInRange(const CString& text) {
  CString upper = text;
  upper.MakeUpper();
  upper.TrimLeft();
  if (upper.Find(L"UNL") >= 0) return TRUE;
  const bool level = upper.Left(2) == L"FL";
  const wchar_t* p = upper.GetString() + (level ? 2 : 0);
  wchar_t* end = nullptr;
  const double value = std::wcstod(p, &end);
  if (end == p) return TRUE;  // no number at all: "GND", "SFC"
  const double limit = level ? 999 : 99999;
  return std::isfinite(value) && std::fabs(value) <= limit && !(level && value < 0) ? TRUE : FALSE;
}

CString CAirspace::FormatAltitude(float value, int32_t ground, BOOL withMetres) {
  CString text;
  if (ground) {
    if (value == 0) return CString(L"GND");
    text.Format(L"%.0f ft GND", std::round(value * kFeetPerMetre / 100.0) * 100.0);
  } else if (value < 0) {
    if (value < -30481.7f) return CString(L"UNL");
    text.Format(L"FL %.0f", double(IntRound(value * -0.0328)));
  } else if (withMetres) {
    text.Format(L"%.0f ft / %.0f m", double(value * kFeetPerMetre), double(value));
  } else {
    text.Format(L"%.0f ft", std::round(value * kFeetPerMetre / 100.0) * 100.0);
  }
  return text;
}

void CAirspace::FormatLimits(int index) {
  SAirspace& r = m_records[index];
  r.limits = FormatAltitude(r.floor, r.floorGround, FALSE) + L"-" + FormatAltitude(r.ceiling, r.ceilingGround, FALSE);
}

void CAirspace::SetMaxAltitude(int index, float altitude) {
  if (index < 0 || index >= kMaxAirspaces) return;
  SAirspace& r = m_records[index];
  r.cls = kClassMax;
  r.floor = r.floorAsRead = altitude;
  r.ceiling = r.ceilingAsRead = kMaxAltitudeCeiling;
  r.floorGround = r.ceilingGround = 0;
  r.firstVertex = -1;
  r.vertexCount = -1;
  r.nextAlarmTick = 0;
  r.name = L"MAX. ALTITUDE";
  r.limits = FormatAltitude(altitude, 0, TRUE);
}

void CAirspace::AddMaxAltitudeAirspace(float altitude) {
  const int index = m_lastAirspace + 1;
  SetMaxAltitude(index, altitude);
  m_lastAirspace = index;
  igMaxAltitudeAirspace = index;
}

// "48:30:00 N 011:20:30 E": the latitude runs up to its hemisphere letter, the longitude
// from there up to its own.
BOOL OpenAir2Co(const CString& text, double& lat, double& lon) {
  CString upper = text;
  upper.MakeUpper();
  int n = upper.Find(L'N');
  if (n < 0) n = upper.Find(L'S');
  if (n < 0) return FALSE;
  int e = upper.Find(L'E', n + 1);
  if (e < 0) e = upper.Find(L'W', n + 1);
  if (e < 0) return FALSE;
  lat = ParseCoordinate(upper.Left(n + 1));
  lon = ParseCoordinate(upper.Mid(n + 1, e - n));
  return IsOnEarth(lat, lon) ? TRUE : FALSE;
}
