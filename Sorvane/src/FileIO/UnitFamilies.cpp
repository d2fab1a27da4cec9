#include "Sorvane/src/FileIO/UnitFamilies.h"

#include <map>

#include "Sorvane/src/FileIO/GeoMath.h"
#include "Sorvane/src/FileIO/ValueFormat.h"

namespace {

struct Unit {
  const char* name;
  float toBase;
  float fromBase;
};

// Statute miles are 1609 m here, and miles per hour follow them.
const std::map<int, Unit> kDistance = {
    {1, {"km", 1000.0f, 0.001f}}, {2, {"m", 1.0f, 1.0f}}, {3, {"nm", 1852.0f, 0.0005399568f}},
    {4, {"sm", 1609.0f, 0.00062150403f}}};
const std::map<int, Unit> kLength = {
    {1, {"km", 1000.0f, 0.001f}}, {2, {"m", 1.0f, 1.0f}}, {3, {"ft", 0.3048f, 3.28084f}},
    {4, {"nm", 1852.0f, 0.0005399568f}}, {5, {"sm", 1609.0f, 0.00062150403f}}};
const std::map<int, Unit> kAltitude = {
    {1, {"m", 1.0f, 1.0f}}, {2, {"km", 1000.0f, 0.001f}}, {3, {"ft", 0.3048f, 3.28084f}}};
const std::map<int, Unit> kClimb = {
    {1, {"m/s", 1.0f, 1.0f}}, {2, {"100ft/m", 0.508f, 1.968504f}}, {3, {"kts", 0.5144445f, 1.9438444f}}};
const std::map<int, Unit> kSpeed = {{1, {"m/s", 1.0f, 1.0f}},
                                    {2, {"km/h", 0.2777778f, 3.6000001f}},
                                    {3, {"kts", 0.5144445f, 1.9438444f}},
                                    {4, {"mph", 0.44694445f, 2.2374146f}}};
const std::map<int, Unit> kDirection = {{1, {"\xB0", 1.0f, 1.0f}}};

struct Family {
  const std::map<int, Unit>& units;
  int defaultUnit;
};

Family gDistance{kDistance, 1};
Family gLength{kLength, 2};
Family gAltitude{kAltitude, 1};
Family gClimb{kClimb, 1};
Family gSpeed{kSpeed, 2};
Family gDirection{kDirection, 1};

int Resolve(const Family& f, int id) { return id == 0 ? f.defaultUnit : id; }

float ToBase(const Family& f, float v, int id) {
  auto it = f.units.find(Resolve(f, id));
  return it == f.units.end() ? v : v * it->second.toBase;
}

float FromBase(const Family& f, float v, int id) {
  auto it = f.units.find(Resolve(f, id));
  return it == f.units.end() ? v : v * it->second.fromBase;
}

std::string Name(const Family& f, int id) {
  auto it = f.units.find(Resolve(f, id));
  return it == f.units.end() ? "item not found" : it->second.name;
}

enum class Extra { None, Altitude, Distance, Direction };

std::string Format(const Family& f, Extra extra, float base, bool withName, int id, const std::string& format) {
  id = Resolve(f, id);
  float v = extra == Extra::Direction ? base : FromBase(f, base, id);
  std::string text = FormatDouble(format, v);
  if (extra == Extra::Altitude && id == 2 && format.size() >= 2 && format.compare(format.size() - 2, 2, "0f") == 0)
    text = FormatDouble("%4.1f", v);
  char sep = GetDecimalSeparator();
  for (char& c : text) {
    if (c == '.') c = sep;
  }
  if (extra == Extra::Distance) text = GroupThousands(text);
  if (withName) text += ' ' + Name(f, id);
  return text;
}

}  // namespace

void SetDefaultDistanceUnit(int id) { gDistance.defaultUnit = id; }
void SetDefaultLengthUnit(int id) { gLength.defaultUnit = id; }
int GetDefaultLengthUnit() { return gLength.defaultUnit; }
void SetDefaultAltitudeUnit(int id) { gAltitude.defaultUnit = id; }
int GetDefaultAltitudeUnit() { return gAltitude.defaultUnit; }
void SetDefaultClimbUnit(int id) { gClimb.defaultUnit = id; }
int GetDefaultClimbUnit() { return gClimb.defaultUnit; }
void SetDefaultSpeedUnit(int id) { gSpeed.defaultUnit = id; }
int GetDefaultSpeedUnit() { return gSpeed.defaultUnit; }
void SetDefaultDirectionUnit(int id) { gDirection.defaultUnit = id; }

float DistanceToMetres(const float& v, int id) { return ToBase(gDistance, v, id); }
float MetresToDistance(const float& v, int id) { return FromBase(gDistance, v, id); }
float LengthToMetres(const float& v, int id) { return ToBase(gLength, v, id); }
float MetresToLength(const float& v, int id) { return FromBase(gLength, v, id); }
float AltitudeToMetres(const float& v, int id) { return ToBase(gAltitude, v, id); }
float MetresToAltitude(const float& v, int id) { return FromBase(gAltitude, v, id); }
float ClimbToMps(const float& v, int id) { return ToBase(gClimb, v, id); }
float MpsToClimb(const float& v, int id) { return FromBase(gClimb, v, id); }
float SpeedToMps(const float& v, int id) { return ToBase(gSpeed, v, id); }
float MpsToSpeed(const float& v, int id) { return FromBase(gSpeed, v, id); }
float DirectionToDegrees(const float& v, int) { return v; }

std::string FormatDistance(float v, bool n, int id, const std::string& f) { return Format(gDistance, Extra::Distance, v, n, id, f); }
std::string FormatLength(float v, bool n, int id, const std::string& f) { return Format(gLength, Extra::None, v, n, id, f); }
std::string FormatAltitude(float v, bool n, int id, const std::string& f) { return Format(gAltitude, Extra::Altitude, v, n, id, f); }
std::string FormatClimb(float v, bool n, int id, const std::string& f) { return Format(gClimb, Extra::None, v, n, id, f); }
std::string FormatSpeed(float v, bool n, int id, const std::string& f) { return Format(gSpeed, Extra::None, v, n, id, f); }
std::string FormatDirection(float v, bool n, int id, const std::string& f) { return Format(gDirection, Extra::Direction, v, n, id, f); }

std::string GetDistanceUnitName(int id) { return Name(gDistance, id); }
std::string GetLengthUnitName(int id) { return Name(gLength, id); }
std::string GetAltitudeUnitName(int id) { return Name(gAltitude, id); }
std::string GetClimbUnitName(int id) { return Name(gClimb, id); }
std::string GetSpeedUnitName(int id) { return Name(gSpeed, id); }
std::string GetDirectionUnitName(int id) { return Name(gDirection, id); }
