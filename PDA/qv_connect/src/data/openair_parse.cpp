#include "openair_parse.h"

#include <cmath>
#include <cwchar>

#include "airspace_record.h"
#include "data_log.h"
#include "geo_math.h"
#include "text_scan.h"

using qvdata::CTextScan;

namespace {

// " %C": white space, then one character.
bool Hemisphere(CTextScan& s, wchar_t& h) {
  s.SkipSpaces();
  return s.Char(h);
}

bool DegreesMinutesSeconds(const CString& text, double& lat, double& lon) {
  CTextScan s(text);
  int d[2], m[2], sec[2];
  wchar_t h[2];
  for (int i = 0; i < 2; ++i)
    if (!(s.Int(d[i]) && s.Literal(L':') && s.Int(m[i]) && s.Literal(L':') && s.Int(sec[i]) && Hemisphere(s, h[i])))
      return false;
  lat = qvdata::DmsToDegrees(d[0], m[0], sec[0], h[0], 60);
  lon = qvdata::DmsToDegrees(d[1], m[1], sec[1], h[1], 60);
  return true;
}

// The fraction's digits give its resolution: .5 is half a minute, .05 a twentieth.
bool DegreesDecimalMinutes(const CString& text, double& lat, double& lon) {
  CTextScan s(text);
  double value[2];
  for (double& v : value) {
    int d = 0, m = 0;
    wchar_t h = 0;
    if (!(s.Int(d) && s.Literal(L':') && s.Int(m) && s.Literal(L'.'))) return false;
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
  return true;
}

bool DegreesMinutesSecondsHundredths(const CString& text, double& lat, double& lon) {
  CTextScan s(text);
  int d[2], m[2], sec[2], hs[2];
  wchar_t h[2];
  for (int i = 0; i < 2; ++i)
    if (!(s.Int(d[i]) && s.Literal(L':') && s.Int(m[i]) && s.Literal(L':') && s.Int(sec[i]) && s.Literal(L':') &&
          s.Int(hs[i]) && Hemisphere(s, h[i])))
      return false;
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
  if (DegreesMinutesSeconds(text, latitude, longitude) || DegreesDecimalMinutes(text, latitude, longitude) ||
      DegreesMinutesSecondsHundredths(text, latitude, longitude) || DecimalDegrees(text, latitude, longitude))
    return true;
  qvdata::LogError(L"syntax error in coordinate %s", given.GetString());
  return false;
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
