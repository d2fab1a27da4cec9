/*
 * Splits float degrees into whole degrees, minutes and steps of a minute, joins them again, and
 * builds the matching texts, edit masks and scan formats. A process-wide default resolution ties
 * these together: a coordinate made without a resolution copies it, and the format builders read
 * it at each call. Changing it between writing and parsing a text can therefore break the round
 * trip.
 */
#include "Sorvane/src/FileIO/DMSCoord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Sorvane/src/FileIO/GeoMath.h"

namespace {

int gDefaultResolution = 100;
const char kDeg = '\xB0';

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

int LimitOf(int hemisphere) {
  return hemisphere == CDMSCoord::kNorth || hemisphere == CDMSCoord::kSouth ? 90 : 180;
}

std::string Sep() { return std::string(1, GetDecimalSeparator()); }

std::string Deg() { return std::string(1, kDeg); }

}  // namespace

int CDMSCoord::SetDefaultResolution(int resolution) {
  int previous = gDefaultResolution;
  // A resolution below 1 would divide by zero in GetDegrees: keep the old one.
  if (resolution >= 1) gDefaultResolution = resolution;
  return previous;
}

int CDMSCoord::GetDefaultResolution() { return gDefaultResolution; }

CDMSCoord::CDMSCoord(float deg, bool longitude, int res) {
  // Must come before SetDegrees, which scales the fraction by it.
  resolution = res != 0 ? res : gDefaultResolution;
  SetDegrees(deg, longitude);
}

CDMSCoord::CDMSCoord(int d, int m, int f, int h, int res) {
  resolution = res != 0 ? res : gDefaultResolution;
  Set(d, m, f, h);
}

CDMSCoord::CDMSCoord(const std::string& text, bool longitude) {
  resolution = gDefaultResolution;
  char letter = 'N';
  int d = 0, m = 0, f = 0;
  // sscanf stops at the first mismatch, so numbers it did not reach stay 0.
  std::sscanf(text.c_str(), CoordinateScanFormat().c_str(), &letter, &d, &m, &f);
  Set(d, m, f, HemisphereFromLetter(letter));
  if (hemisphere == kNone) hemisphere = longitude ? kEast : kNorth;
}

void CDMSCoord::Set(int d, int m, int f, int h) {
  hemisphere = h;
  int limit = LimitOf(h);
  degrees = Clamp(d, -limit, limit);
  minutes = Clamp(m, 0, 59);
  // A full resolution would be a whole minute, so the highest step is one less: at 100 a fraction
  // of 120 becomes 99.
  fraction = Clamp(f, 0, resolution - 1);
}

void CDMSCoord::SetDegrees(const float& value, bool longitude) {
  const float limit = longitude ? 180.0f : 90.0f;
  float v = value;
  if (longitude) {
    // A longitude of 190 wraps to 10 - 180 = -170.
    if (v > 180.0f) v = std::fmod(v, 180.0f) - 180.0f;
    else if (v < -180.0f) v = std::fmod(v, 180.0f) + 180.0f;
  } else {
    // A latitude past the pole folds back: 100 becomes 90 - 10 = 80.
    if (v > 90.0f) v = 90.0f - std::fmod(v, 90.0f);
    else if (v < -90.0f) v = -90.0f - std::fmod(v, 90.0f);
  }
  // Negated so that NaN, which fails both comparisons, also ends as zero degrees.
  if (!(v >= -limit && v <= limit)) {
    degrees = minutes = fraction = 0;
    hemisphere = longitude ? kEast : kNorth;
    return;
  }
  float a = std::fabs(v);
  degrees = static_cast<int>(a);
  minutes = static_cast<int>((a - degrees) * 60.0f);
  if (minutes == 60) {
    degrees = std::min(degrees + 1, static_cast<int>(limit));
    minutes = 0;
  }
  // What the whole minutes leave over, in steps: 47.5125 at resolution 100 gives 47, 30 and 0.0125
  // * 6000 = 75.
  fraction = RoundHalfAwayF(((a - degrees) - minutes * 0.016666668f) * resolution * 60);
  hemisphere = longitude ? (v < 0 ? kWest : kEast) : (v < 0 ? kSouth : kNorth);
  // Rounding can reach a whole minute and must then carry: 9.99999 at resolution 100 first gives
  // 9, 59, 100 and ends as 10, 0, 0.
  if (fraction == resolution) {
    fraction = 0;
    if (++minutes >= 60) {
      degrees = std::min(degrees + 1, static_cast<int>(limit));
      minutes = 0;
    }
  }
}

double CDMSCoord::GetDegrees() const {
  double v = static_cast<double>(fraction) / (resolution * 60.0) + minutes * (1.0 / 60) + degrees;
  return hemisphere == kNorth || hemisphere == kEast ? v : -v;
}

double CDMSCoord::DMSToDegrees(int d, int m, int f, char h, int res) {
  double v = (static_cast<double>(f) / res + m) * (1.0 / 60) + d;
  return h == 'W' || h == 'S' ? -v : v;
}

char CDMSCoord::GetHemisphereLetter() const {
  // Indexed by the Hemisphere values, so the order must follow the enum.
  static const char kLetters[] = {'N', 'S', 'E', 'W'};
  return hemisphere >= 0 && hemisphere < 4 ? kLetters[hemisphere] : ' ';
}

int CDMSCoord::HemisphereFromLetter(char letter) {
  switch (letter) {
    case 'N': case 'n': return kNorth;
    case 'S': case 's': return kSouth;
    case 'E': case 'e': return kEast;
    case 'W': case 'w': return kWest;
    default: return kNone;
  }
}

namespace {

// With a dot as separator, 47.5125 north is written N47°30.75 at resolution 100, N47°30.750 at
// 1000 and N47°30'45 at 60.
std::string TextFormat(bool longitude) {
  int r = gDefaultResolution;
  std::string head = std::string("%c") + (longitude ? "%03d" : "%02d") + Deg() + "%02d";
  if (r == 60) return head + "'%02d";
  return head + Sep() + (r == 100 ? "%02d" : "%03d");
}

std::string Format(float value, bool longitude) {
  CDMSCoord c(value, longitude, 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, TextFormat(longitude).c_str(), c.GetHemisphereLetter(), c.degrees, c.minutes,
                c.fraction);
  return buf;
}

std::string Mask(bool longitude) {
  int r = gDefaultResolution;
  std::string head = std::string(">") + (longitude ? "###" : "##") + Deg() + "##";
  if (r == 60) return head + "'##''";
  return head + "\\" + Sep() + (r == 100 ? "##" : "###");
}

}  // namespace

std::string FormatLatitude(float degrees) { return Format(degrees, false); }
std::string FormatLongitude(float degrees) { return Format(degrees, true); }
std::string LatitudeEditMask() { return Mask(false); }
std::string LongitudeEditMask() { return Mask(true); }

// The last %d reads a count of steps, not a decimal part, so a text needs the same digits that
// FormatLatitude writes.
std::string CoordinateScanFormat() {
  if (gDefaultResolution == 60) return "%c%d" + Deg() + "%d'%d";
  return "%c%d" + Deg() + "%d" + Sep() + "%d";
}
