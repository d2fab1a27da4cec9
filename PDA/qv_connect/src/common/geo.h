// Coordinates, distances and courses of the recorder-link program: degrees north and east
// positive, distances in metres on a sphere of diameter 12742000 m.
#pragma once

inline constexpr int kHemisphereNorth = 0;
inline constexpr int kHemisphereSouth = 1;
inline constexpr int kHemisphereEast = 2;
inline constexpr int kHemisphereWest = 3;

// One coordinate axis as whole degrees, minutes and a fraction of a minute in units of
// 1/resolution (60: seconds, 1000: thousandths of a minute), with its hemisphere.
class CGeoCoord {
 public:
  static constexpr int kDefaultResolution = 100;

  CGeoCoord(double degrees, bool isLongitude, int resolution);
  CGeoCoord(int degrees, int minutes, int fraction, int hemisphere, int resolution);
  virtual ~CGeoCoord() = default;

  // Clamps degrees to the hemisphere's limit (90 or 180), minutes to 0..59 and the
  // fraction to 0..resolution-1.
  void Set(int degrees, int minutes, int fraction, int hemisphere);
  // Splits signed decimal degrees; values past the pole or the date line are folded back.
  void SetDegrees(double value, bool isLongitude);

  double GetDegrees() const;
  char HemisphereChar() const;

  int Degrees() const { return m_degrees; }
  int Minutes() const { return m_minutes; }
  int Fraction() const { return m_fraction; }
  int Hemisphere() const { return m_hemisphere; }
  int Resolution() const { return m_resolution; }

 private:
  int m_degrees = 0;
  int m_minutes = 0;
  int m_fraction = 0;
  int m_hemisphere = kHemisphereNorth;
  int m_resolution = kDefaultResolution;
};

// ((fraction / resolution) + minutes) / 60 + degrees, negative for 'W' and 'S'.
double DmsToDegrees(int degrees, int minutes, int fraction, char letter, int resolution);

// Great-circle distance in metres (haversine).
double GeoDistance(double lat1, double lon1, double lat2, double lon2);
// The great-circle course in degrees 0..360 on arrival at the second point; 0 for one point.
double GeoBearing(double lat1, double lon1, double lat2, double lon2);
// The clockwise angle from bearing a to bearing b.
double BearingDelta(double a, double b);

// Nearest integer, halves away from zero.
int RoundToInt(double x);
double DegToRad(double x);
// The arc sine, with values outside -1..1 taken as the nearer end.
double ClampedAsin(double x);
