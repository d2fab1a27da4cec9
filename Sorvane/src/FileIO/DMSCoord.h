// One latitude or longitude as whole degrees, whole minutes, a fraction of a minute in
// steps of 1/resolution minute, and a hemisphere.
//
// resolution: 60 seconds, 100 hundredths of a minute, 1000 thousandths of a minute;
// 0 given to a constructor takes the process-wide default (100 at start).
#pragma once

#include <string>

class CDMSCoord {
 public:
  enum Hemisphere { kNorth = 0, kSouth = 1, kEast = 2, kWest = 3, kNone = 4 };

  // Stores the new default resolution (values below 1 are refused and keep the old one)
  // and returns the previous one.
  static int SetDefaultResolution(int resolution);
  static int GetDefaultResolution();

  CDMSCoord(float degrees, bool longitude, int resolution = 0);
  CDMSCoord(int degrees, int minutes, int fraction, int hemisphere, int resolution = 0);
  // Parses "N47°30.75" with the scan format of the default resolution.
  CDMSCoord(const std::string& text, bool longitude);
  virtual ~CDMSCoord() = default;

  void Set(int degrees, int minutes, int fraction, int hemisphere);
  void SetDegrees(const float& degrees, bool longitude);
  double GetDegrees() const;
  static double DMSToDegrees(int degrees, int minutes, int fraction, char hemisphere, int resolution);
  char GetHemisphereLetter() const;
  static int HemisphereFromLetter(char letter);

  int degrees = 0;
  int minutes = 0;
  int fraction = 0;
  int hemisphere = kNorth;
  int resolution = 100;
};

// Coordinate texts by the default resolution (degree sign is byte 0xB0, the separator the
// locale's decimal separator).
std::string FormatLatitude(float degrees);
std::string FormatLongitude(float degrees);
std::string LatitudeEditMask();
std::string LongitudeEditMask();
std::string CoordinateScanFormat();
