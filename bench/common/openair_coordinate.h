// OpenAir coordinates for the benchmarks that synthesise airspace files.
#pragma once
#include <cstdio>
#include <string>

// "dd:mm:ss N ddd:mm:ss E" of a position in degrees (north and east).
inline std::string Coordinate(double lat, double lon) {
  char text[64];
  auto dms = [](double v, int& d, int& m, int& s) {
    const int total = int(v * 3600 + 0.5);
    d = total / 3600;
    m = total / 60 % 60;
    s = total % 60;
  };
  int d1, m1, s1, d2, m2, s2;
  dms(lat, d1, m1, s1);
  dms(lon, d2, m2, s2);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d N %03d:%02d:%02d E", d1, m1, s1, d2, m2, s2);
  return text;
}
