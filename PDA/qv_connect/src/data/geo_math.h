// The few coordinate helpers the records and file formats need: great-circle distance,
// degrees from their parts, and a value split into degrees, minutes and a fraction of a
// minute for the fixed-width coordinate fields of turnpoint files.
#pragma once

namespace qvdata {

// Metres between two points (degrees), haversine on a sphere of diameter 12742000 m.
double GeoDistance(double lat1, double lon1, double lat2, double lon2);

// ((fraction / resolution) + minutes) / 60 + degrees, negative for 'S' and 'W' (upper case).
double DmsToDegrees(int degrees, int minutes, int fraction, wchar_t letter, int resolution);

// Halves away from zero; values past the int range give its ends.
int RoundToInt(double x);

// The whole part of x (truncated), held to the int range; NaN gives 0.
int TruncToInt(double x);

// One coordinate axis split for writing: whole degrees, minutes, the fraction of a minute
// in 1/resolution units (rounded, carried into minutes and degrees) and the hemisphere.
struct SplitCoord {
  int degrees = 0;
  int minutes = 0;
  int fraction = 0;
  char hemisphere = 'N';  // N, S, E or W
};
SplitCoord SplitDegrees(double value, bool isLongitude, int resolution);

}  // namespace qvdata
