#include "position_code.h"

#include "geodesy.h"
#include "number_helpers.h"

const wchar_t kPositionCodeAlphabet[33] = L"ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

wchar_t PositionCodeSymbol(unsigned v) { return v < 32 ? kPositionCodeAlphabet[v] : L'?'; }

unsigned PositionCodeIndex(wchar_t ch) {
  const wchar_t low = wchar_t(ch & 0xFF);
  for (unsigned i = 0; i < 32; ++i)
    if (kPositionCodeAlphabet[i] == low) return i;
  return 255;
}

CString EncodePositionCode(double refLat, double refLon, double lat, double lon) {
  const float distance = float(GreatCircleDistance(refLat, refLon, lat, lon));
  if (500.0f <= distance) return CString(L"XXXXX");
  const unsigned h = unsigned(double(distance) * 65.536);
  const float courseDeg = float(GreatCircleCourse(refLat, refLon, lat, lon) * kRadToDeg);
  // A course just short of north can round to 360 degrees, which is north again.
  const unsigned v = unsigned(courseDeg * 1024.0 / 360.0) % 1024;
  wchar_t text[6] = {PositionCodeSymbol(v >> 5), PositionCodeSymbol(v & 31), PositionCodeSymbol((h >> 10) & 63),
                     PositionCodeSymbol((h >> 5) & 31), PositionCodeSymbol(h & 31), 0};
  return CString(text);
}

BOOL DecodePositionCode(const CString& code, float& course, float& distanceKm) {
  if (code.GetLength() != 5) return FALSE;
  unsigned s[5];
  for (int i = 0; i < 5; ++i) {
    // Only the exact upper-case symbols count: a character whose low byte happens to match
    // is not a symbol.
    const wchar_t ch = code.GetAt(i);
    if (ch > 0xFF) return FALSE;
    s[i] = PositionCodeIndex(ch);
    if (s[i] == 255) return FALSE;
  }
  const unsigned d = 32 * s[0] + s[1];
  const unsigned h = 1024 * s[2] + 32 * s[3] + s[4];
  if (d > 1023 || h >= 32768) return FALSE;
  course = float(double(d * 360) * (1.0 / 1024.0) / kRadToDeg);
  distanceKm = float(h * 500.0 / 32768.0);
  return TRUE;
}
