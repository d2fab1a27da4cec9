// A position as two floats, latitude and longitude in decimal degrees (north and east
// positive), and the free functions on positions.
#pragma once

#include <string>

class CArchive;
class CFile;

class CGeoPos {
 public:
  CGeoPos() = default;
  CGeoPos(const float& latitude, const float& longitude) { SetLatitude(latitude), SetLongitude(longitude); }

  // Store the value; true when it lies in -90..90 (-180..180), ends included.
  bool SetLatitude(const float& latitude);
  bool SetLongitude(const float& longitude);
  // Store both; true when both lie in their ranges.
  bool Set(float latitude, float longitude);
  bool SetRadians(float latitude, float longitude);
  void GetRadians(float& latitude, float& longitude) const;
  void GetRadians(double& latitude, double& longitude) const;
  float Latitude() const { return lat_; }
  float Longitude() const { return lon_; }

  bool operator==(const CGeoPos& o) const { return lat_ == o.lat_ && lon_ == o.lon_; }
  bool operator!=(const CGeoPos& o) const { return !(*this == o); }
  bool IsNull() const { return lat_ == 0 && lon_ == 0; }
  bool IsNear(const CGeoPos& other, const double& tolerance) const;
  std::string Format() const;

  // On file: 4 bytes of longitude, then 4 of latitude (little-endian floats).
  void Read(CFile& file);
  void Write(CFile& file) const;
  // In an archive: latitude, then longitude, each as its 32-bit word (the order opposite to
  // Read and Write). The archive's and the file's exceptions pass to the caller.
  void Serialize(CArchive& archive);

 private:
  float lat_ = 0;
  float lon_ = 0;
};

// Plane distance in metres at the mean latitude of the two positions.
double FlatDistance(const CGeoPos& a, const CGeoPos& b);
// The great-circle course from a as it arrives at b, degrees 0..360.
double PositionCourse(const CGeoPos& a, const CGeoPos& b);
bool PerpendicularFoot(const CGeoPos& a, const CGeoPos& b, const CGeoPos& p, double& distance, CGeoPos& foot);
bool IntersectRadials(const CGeoPos& p1, double course1, const CGeoPos& p2, double course2, CGeoPos& out);
void ProjectPosition(CGeoPos& out, const CGeoPos& start, double course, double distance);
