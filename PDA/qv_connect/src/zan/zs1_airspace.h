// The ZS1's airspace records: 6 bytes each, five head records per airspace (name and class,
// upper and lower limit, bounding box, record count) followed by its outline, in which arcs
// and circles are already broken into even chords of at most about 200 m sagitta and 20 km.
//
// Coordinates are whole arc-seconds, south and west negative: the latitude as 20 bits in the
// low nibble of byte 0 and bytes 1-2, the longitude as 24 bits in bytes 3-5; the record code
// is the high nibble of byte 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/zan/airspace_records.h"

using ZS1Record = std::array<uint8_t, 6>;

enum : uint8_t {
  kZS1FirstPoint = 0x80,        // first point of an airspace whose flag byte is set
  kZS1FirstPointClear = 0x90,   // ... whose flag byte is clear
  kZS1Point = 0xA0,             // polygon point, points between far-apart ones, arc start
  kZS1ArcCentre = 0xB0,
  kZS1CircleCentre = 0xC0,
  kZS1Computed = 0x00,          // computed point on an arc or circle, arc end
};

inline constexpr double kZS1MaxCircleRadius = 200000;  // metres; larger circles are left out

ZS1Record ZS1PointRecord(double latitude, double longitude, uint8_t code);
// The reference code and the altitude in tens of feet.
std::array<uint8_t, 3> ZS1AltitudeField(int kind, double altitude);
// Twelve characters: the cleaned name (at most ten), a blank and the class letter left to
// the caller; umlauts become two letters, blanks and unknown characters vanish.
std::string ZS1AirspaceName(const CString& name);
char ZS1ClassLetter(int classNumber);
// The widest angle step (radians) of arcs and circles of this radius; a curve is drawn in the
// fewest even steps no wider than that.
double ZS1ArcStep(double radius);

// Appends the airspace's records to `records`; always true.
bool ZS1AirspaceRecords(std::vector<ZS1Record>& records, const AirspaceRecord& airspace);
