#include "tools/demo-data/demo_flight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/demo-data/demo_landscape.h"

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371000.0 * kPi / 180.0;
constexpr int kRecordEvery = 2;  // s
constexpr int kStartTime = 10 * 3600;

// The glider in metres east and north of the airfield, altitude above sea level.
struct Glider {
  double x = 0;
  double y = 0;
  double altitude = 0;
  int time = kStartTime;
};

double WindEast() { return kWindKmh / 3.6 * std::sin((kWindFromDeg + 180.0) * kPi / 180.0); }
double WindNorth() { return kWindKmh / 3.6 * std::cos((kWindFromDeg + 180.0) * kPi / 180.0); }

class FlightWriter {
 public:
  FlightWriter() {
    ground_ = GroundAt(0, 0);
    glider_.altitude = ground_;
    text_ = "AXXXDEMO Demo flight\r\nHFDTE150726\r\nHFPLTPILOTINCHARGE:Demo Pilot\r\n"
            "HFGTYGLIDERTYPE:Demo 15\r\nHFGIDGLIDERID:D-DEMO\r\n";
    char wind[64];
    std::snprintf(wind, sizeof wind, "LXXXWIND %03.0f %02.0fKMH\r\n", kWindFromDeg, kWindKmh);
    text_ += wind;
  }

  // Ground elevation under a point east/north of the airfield, m.
  static double GroundAt(double x, double y) {
    const double lat = kAirfieldLat + y / kMetresPerDegree;
    const double lon = kAirfieldLon + x / (kMetresPerDegree * std::cos(kAirfieldLat * kPi / 180.0));
    const double fx = std::clamp((lon - kWest) / (kEast - kWest), 0.0, 1.0);
    const double fy = std::clamp((kNorth - lat) / (kNorth - kSouth), 0.0, 1.0);
    return ElevationAt(fx, fy);
  }

  // One second of flight with the given air velocity (m/s east, north) and climb rate.
  void Second(double airEast, double airNorth, double climb) {
    glider_.x += airEast + WindEast();
    glider_.y += airNorth + WindNorth();
    glider_.altitude += climb;
    ++glider_.time;
    if (glider_.time % kRecordEvery == 0) Record();
  }

  void Stand(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      ++glider_.time;
      if (glider_.time % kRecordEvery == 0) Record();
    }
  }

  void Tow(int seconds, double headingDeg, double climb) {
    for (int i = 0; i < seconds; ++i) {
      // The roll: the glider leaves the ground with the tug over the first 20 s.
      const double speed = std::min(30.0, 3.0 + i * 1.5);
      const double c = i < 20 ? 0.0 : climb;
      Second(speed * std::sin(headingDeg * kPi / 180), speed * std::cos(headingDeg * kPi / 180), c);
    }
  }

  // Left circles of 110 m radius, 28 s a turn, around a centre that drifts with the wind,
  // until `seconds` have passed or the altitude `until` is reached (from below when
  // climbing, from above when circling down).
  void Thermal(int seconds, double climb, double until) {
    const double radius = 110;
    const double omega = 2 * kPi / 28;
    // Enter the circle: its centre lies to the left of the current heading.
    double angle = 0;
    const double cx = glider_.x - radius * std::sin(angle);
    const double cy = glider_.y - radius * std::cos(angle);
    double centreX = cx;
    double centreY = cy;
    for (int i = 0; i < seconds && (climb > 0 ? glider_.altitude < until : glider_.altitude > until); ++i) {
      angle -= omega;
      centreX += WindEast();
      centreY += WindNorth();
      const double nx = centreX + radius * std::sin(angle);
      const double ny = centreY + radius * std::cos(angle);
      Second(nx - glider_.x - WindEast(), ny - glider_.y - WindNorth(), climb);
    }
  }

  // A straight glide towards a point at the given airspeed and sink rate, corrected for
  // the wind, until within `reach` metres of it or down to `floor` above the ground.
  void GlideTo(double x, double y, double airspeed, double sink, double reach, double floor = 250) {
    for (int i = 0; i < 4 * 3600; ++i) {
      const double dx = x - glider_.x;
      const double dy = y - glider_.y;
      const double distance = std::hypot(dx, dy);
      if (distance < reach) return;
      if (glider_.altitude - GroundAt(glider_.x, glider_.y) < floor) return;
      const double ux = dx / distance;
      const double uy = dy / distance;
      const double along = ux * WindEast() + uy * WindNorth();
      const double wind2 = WindEast() * WindEast() + WindNorth() * WindNorth();
      const double ground = along + std::sqrt(along * along - wind2 + airspeed * airspeed);
      Second(ground * ux - WindEast(), ground * uy - WindNorth(), -sink);
    }
  }

  // Final approach into the wind and the landing roll at the airfield.
  void Land() {
    const double fromX = glider_.x;
    const double height = glider_.altitude - GroundAt(0, glider_.y);
    const double airspeed = 25;
    const double groundspeed = airspeed - kWindKmh / 3.6;
    const int seconds = std::max(1, int(fromX / groundspeed));
    for (int i = 0; i < seconds; ++i) Second(-airspeed, 0, -height / seconds);
    for (int i = 0; i < 15; ++i) {
      const double speed = groundspeed * (15 - i) / 15.0;
      glider_.altitude = GroundAt(glider_.x - speed, glider_.y);
      Second(-speed - WindEast(), -WindNorth(), 0);
    }
    Stand(120);
  }

  double Ground() const { return ground_; }
  const Glider& State() const { return glider_; }
  const std::string& Text() const { return text_; }

 private:
  void Record() {
    const double lat = kAirfieldLat + glider_.y / kMetresPerDegree;
    const double lon = kAirfieldLon + glider_.x / (kMetresPerDegree * std::cos(kAirfieldLat * kPi / 180.0));
    const long latMilli = std::lround(lat * 60000);
    const long lonMilli = std::lround(lon * 60000);
    const int t = glider_.time % 86400;
    const int altitude = int(std::lround(glider_.altitude));
    char line[96];
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02ld%05ld%c%03ld%05ld%cA%05d%05d\r\n", t / 3600, t / 60 % 60,
                  t % 60, latMilli / 60000, latMilli % 60000, 'N', lonMilli / 60000, lonMilli % 60000, 'E',
                  altitude - 20, altitude);
    text_ += line;
  }

  Glider glider_;
  double ground_ = 0;
  std::string text_;
};

}  // namespace

std::string DemoFlightIgc() {
  FlightWriter f;
  f.Stand(60);
  f.Tow(360, 45, 2.5);
  f.Thermal(600, 2.2, f.Ground() + 1700);
  f.GlideTo(15000, 4000, 33, 1.1, 300);
  f.Thermal(600, 2.6, f.Ground() + 1900);
  f.GlideTo(26000, 16000, 33, 1.1, 300);
  f.Thermal(500, 1.8, f.Ground() + 1800);
  f.GlideTo(9000, 10000, 30, 0.9, 300);
  f.Thermal(900, 1.5, f.Ground() + 1100);
  f.GlideTo(2500, 0, 42, 2.0, 200, 150);
  f.Thermal(600, -2.5, f.Ground() + 300);  // down to circuit height east of the airfield
  f.Land();
  return f.Text();
}

}  // namespace demo
