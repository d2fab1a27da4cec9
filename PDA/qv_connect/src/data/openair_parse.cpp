#include "openair_parse.h"

#include <cmath>
#include <cwchar>

#include "airspace_record.h"
#include "data_log.h"
#include "geo_math.h"
#include "text_scan.h"

using qvdata::CTextScan;

namespace {

// Minutes and seconds below 60 and no part negative (the letter gives the hemisphere).
bool PartsInRange(const int* degrees, const int* minutes, const int* seconds, int count) {
  for (int i = 0; i < count; ++i)
    if (degrees[i] < 0 || minutes[i] < 0 || minutes[i] >= 60 || (seconds && (seconds[i] < 0 || seconds[i] >= 60)))
      return false;
  return true;
}

// A latitude to 90 degrees and a longitude to 180 either way; NaN is neither.
bool OnTheGlobe(double latitude, double longitude) {
  return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

// " %C": white space, then one character.
bool Hemisphere(CTextScan& s, wchar_t& h) {
  s.SkipSpaces();
  return s.Char(h);
}

bool DegreesMinutesSeconds(const CString& text, double& lat, double& lon, bool& inRange) {
  CTextScan s(text);
  int d[2], m[2], sec[2];
  wchar_t h[2];
  for (int i = 0; i < 2; ++i)
    if (!(s.Int(d[i]) && s.Literal(L':') && s.Int(m[i]) && s.Literal(L':') && s.Int(sec[i]) && Hemisphere(s, h[i])))
      return false;
  inRange = PartsInRange(d, m, sec, 2);
  lat = qvdata::DmsToDegrees(d[0], m[0], sec[0], h[0], 60);
  lon = qvdata::DmsToDegrees(d[1], m[1], sec[1], h[1], 60);
  return true;
}

// The fraction's digits give its resolution: .5 is half a minute, .05 a twentieth.
bool DegreesDecimalMinutes(const CString& text, double& lat, double& lon, bool& inRange) {
  CTextScan s(text);
  double value[2];
  bool partsInRange = true;
  for (double& v : value) {
    int d = 0, m = 0;
    wchar_t h = 0;
    if (!(s.Int(d) && s.Literal(L':') && s.Int(m) && s.Literal(L'.'))) return false;
    partsInRange = partsInRange && PartsInRange(&d, &m, nullptr, 1);
    const std::wstring_view rest = s.Rest();
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= L'0' && rest[digits] <= L'9') ++digits;
    int fraction = 0;
    if (!s.Int(fraction) || digits == 0) return false;
    // Digits past the ninth add nothing an int could hold.
    double f = 0, scale = 1;
    for (size_t i = 0; i < digits && i < 9; ++i) {
      f = f * 10 + (rest[i] - L'0');
      scale *= 10;
    }
    if (!Hemisphere(s, h)) return false;
    v = (f / scale + m) / 60.0 + d;
    if (h == L'S' || h == L'W') v = -v;
  }
  lat = value[0];
  lon = value[1];
  inRange = partsInRange;
  return true;
}

bool DegreesMinutesSecondsHundredths(const CString& text, double& lat, double& lon, bool& inRange) {
  CTextScan s(text);
  int d[2], m[2], sec[2], hs[2];
  wchar_t h[2];
  for (int i = 0; i < 2; ++i)
    if (!(s.Int(d[i]) && s.Literal(L':') && s.Int(m[i]) && s.Literal(L':') && s.Int(sec[i]) && s.Literal(L':') &&
          s.Int(hs[i]) && Hemisphere(s, h[i])))
      return false;
  inRange = PartsInRange(d, m, sec, 2) && hs[0] >= 0 && hs[0] < 100 && hs[1] >= 0 && hs[1] < 100;
  double* out[2] = {&lat, &lon};
  for (int i = 0; i < 2; ++i) {
    const int thousandths =
        qvdata::TruncToInt(double(qvdata::RoundToInt(sec[i] * 1000.0 / 60)) + qvdata::RoundToInt(hs[i] * 1000.0 / 6000));
    *out[i] = qvdata::DmsToDegrees(d[i], m[i], thousandths, h[i], 1000);
  }
  return true;
}

// The hemisphere must be a letter here: "50:30 N" is not 50 degrees north, 30 east.
bool DecimalDegrees(const CString& text, double& lat, double& lon) {
  CTextScan s(text);
  double v[2];
  wchar_t h[2];
  for (int i = 0; i < 2; ++i)
    if (!(s.Double(v[i]) && Hemisphere(s, h[i]) && std::wcschr(i == 0 ? L"NSns" : L"EWew", h[i]) && h[i]))
      return false;
  lat = h[0] == L'S' ? -v[0] : v[0];
  lon = h[1] == L'W' ? -v[1] : v[1];
  return true;
}

}  // namespace

bool ParseOpenAirCoordinate(const CString& given, double& latitude, double& longitude) {
  CString text = given;
  text.Replace(L',', L' ');
  text.Replace(L';', L' ');
  double lat = 0, lon = 0;
  bool inRange = true;
  if (!(DegreesMinutesSeconds(text, lat, lon, inRange) || DegreesDecimalMinutes(text, lat, lon, inRange) ||
        DegreesMinutesSecondsHundredths(text, lat, lon, inRange) || DecimalDegrees(text, lat, lon))) {
    qvdata::LogError(L"syntax error in coordinate %s", given.GetString());
    return false;
  }
  // A point off the globe would reach the recorder and stretch the airspace's box over it.
  if (!inRange || !OnTheGlobe(lat, lon)) {
    qvdata::LogError(L"coordinate out of range: %s", given.GetString());
    return false;
  }
  latitude = lat;
  longitude = lon;
  return true;
}

bool ParseOpenAirAltitude(const CString& given, int& reference, double& value) {
  CString text = given;
  text.MakeLower();
  if (text == L"sfc" || text == L"gnd") {
    reference = AS_REF_GND;
    value = 0;
    return true;
  }
  if (text == L"msl") {
    reference = AS_REF_MSL;
    value = 0;
    return true;
  }
  if (text == L"unl" || text == L"unlim" || text == L"unltd" || text == L"unltd.") {
    reference = AS_REF_UNLIMITED;
    value = 0;
    return true;
  }
  int n = 0;
  if (!CTextScan(text).Int(n)) {
    CTextScan fl(text);
    if (fl.Literal(L'f') && fl.Literal(L'l') && fl.Int(n)) {
      reference = AS_REF_FL;
      value = n;
      return true;
    }
    CTextScan ft(text), gnd(text);
    if ((ft.Literal(L'f') && ft.Literal(L't') && ft.Int(n)) ||
        (gnd.Literal(L'g') && gnd.Literal(L'n') && gnd.Literal(L'd') && gnd.Int(n))) {
      reference = AS_REF_MSL;
      value = n * 0.3048;
      return true;
    }
    qvdata::LogError(L"syntax error in AL/AH record %s", given.GetString());
    return false;
  }
  const bool metres = text.Find(L"msl") >= 0 ? text.Find(L"m ") >= 0 : text.Find(L'm') >= 0;
  value = metres ? n : n * 0.3048;
  reference = text.Find(L"gnd") >= 0 || text.Find(L"agl") >= 0 ? AS_REF_GND : AS_REF_MSL;
  return true;
}
