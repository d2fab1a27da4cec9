// Builds raw GP940/941 flight streams for the tests, the way the recorder lays them down:
// record markers with plain (byte - 33) and escaped values, fixes as deltas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zantest {

// Appends encoded records to one byte vector, each call returning the stream so that a flight can
// be chained in file order. Values go through Plain or Escaped, Extended frames the numbered
// sub-records, and Block packs the four bytes shared by Fix and FixAt. No running position or time
// is kept and no range is checked, so callers supply deltas that fit and choose the record order
// themselves.
class ZanStream {
 public:
  std::vector<uint8_t> bytes;

  // The '!' filler is byte 33, a plain zero; the two texts go in raw, without the offset. A
  // deviceType under 5 characters or a version under 4 would shorten the 29-byte payload and shift
  // what follows.
  ZanStream& Header(const std::string& deviceType, const std::string& version) {
    bytes.push_back(254);
    std::string payload(29, '!');
    payload.replace(7, 5, deviceType.substr(0, 5));
    payload.replace(14, 4, version.substr(0, 4));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
  ZanStream& Plain(int v) {
    bytes.push_back(static_cast<uint8_t>(v + 33));
    return *this;
  }
  // Plain 206 gives byte 239, the last below the markers used here, which start at 240. From 207
  // up, a 250 prefix keeps the value out of that range: 255 becomes 250, 82.
  ZanStream& Escaped(int v) {
    if (v < 207) return Plain(v);
    bytes.push_back(250);
    bytes.push_back(static_cast<uint8_t>(v - 173));
    return *this;
  }
  // The first byte holds the sub-type above two bits of time offset, so timeOffset must stay
  // within 0..3. No length is written.
  ZanStream& Extended(int sub, int timeOffset, const std::vector<int>& values) {
    bytes.push_back(249);
    Plain(sub << 2 | timeOffset);
    for (int v : values) Escaped(v);
    return *this;
  }
  ZanStream& Date(int day, int month, int year, int hour, int minute, int second, int timeOffset = 0) {
    return Extended(6, timeOffset, {day, month, year, hour, minute, second});
  }
  // Two's complement, high byte first: -100 becomes 0xFF9C, sent as 255 (escaped) and 156.
  ZanStream& StartPressure(int metres) {
    const int v = metres & 0xFFFF;
    return Extended(3, 0, {v >> 8, v & 0xFF});
  }
  ZanStream& Pilot(const std::string& serial, const std::string& pilot, const std::string& type,
                   const std::string& compClass, const std::string& gliderId, const std::string& compId) {
    std::vector<int> v;
    for (char c : serial.substr(0, 3)) v.push_back(static_cast<uint8_t>(c));
    // Five zero values separate the serial from the space-padded text fields.
    for (int i = 0; i < 5; ++i) v.push_back(0);
    auto field = [&](const std::string& text, size_t width) {
      std::string s = text.substr(0, width);
      s.resize(width, ' ');
      for (char c : s) v.push_back(static_cast<uint8_t>(c));
    };
    field(pilot, 40);
    field(type, 40);
    field(compClass, 40);
    field(gliderId, 10);
    field(compId, 10);
    return Extended(2, 0, v);
  }
  // Absolute position in quarter arc-seconds.
  ZanStream& Position(int32_t lat, int32_t lon) {
    bytes.push_back(246);
    for (int32_t c : {lat, lon}) {
      const uint32_t u = static_cast<uint32_t>(c) & 0xFFFFFF;
      // Six bits at a time, highest first, keep each byte within 33..96; -1 becomes four 63s.
      for (int shift : {18, 12, 6, 0}) Plain((u >> shift) & 63);
    }
    return *this;
  }
  // A fix 4 s after the last: pressure change -25..26 m, GPS change -200..208 m in steps of
  // 8, latitude change -50..52, longitude change -100..106 (quarter arc-seconds).
  ZanStream& Fix(int dPress, int dGps, int dLat, int dLon, int speed = 20, int enl = 0, bool valid = true) {
    bytes.push_back(speed >= 206 ? 241 : 240);
    Plain(speed >= 206 ? speed - 206 : speed);
    Block(dPress, dGps, dLat, dLon, enl, valid);
    return *this;
  }
  // A fix that keeps the time counter and adds 0..3 s to it.
  ZanStream& FixAt(int timeOffset, int dPress, int dGps, int dLat, int dLon, int speed = 20) {
    bytes.push_back(247);
    Plain(timeOffset | (speed >= 206 ? 4 : 0));
    Plain(speed >= 206 ? speed - 206 : speed);
    Block(dPress, dGps, dLat, dLon, 0, true);
    return *this;
  }
  ZanStream& Gps(bool flag, int value) {
    bytes.push_back(248);
    // The flag takes bit 7, so value must stay below 128.
    return Escaped((flag ? 128 : 0) | value);
  }
  ZanStream& Marker(uint8_t marker) {
    bytes.push_back(marker);
    return *this;
  }
  ZanStream& Wind(int speed, int direction) {
    bytes.push_back(251);
    Escaped(0);
    Escaped(speed);
    // Halving drops odd degrees: 270 and 271 both give 135.
    return Escaped(direction / 2);
  }
  ZanStream& Status(int value) { return Extended(5, 0, {value}); }
  ZanStream& Event() { return Extended(8, 0, {1}); }
  // One task record of 24 values.
  ZanStream& Task(const std::vector<int>& b) {
    std::vector<int> v = b;
    v.resize(24, 0);
    return Extended(4, 0, v);
  }
  ZanStream& TaskPoint(int count, const std::string& name, int latD, int latM, int latS, bool south, int lonD,
                       int lonM, int lonS, bool west) {
    // 4 leading values, 12 name characters and 8 coordinate values fill the 24 that Task expects.
    std::vector<int> v = {count, 0, 0, 0};
    std::string n = name;
    n.resize(12, ' ');
    for (char c : n) v.push_back(static_cast<uint8_t>(c));
    v.insert(v.end(), {latD, latM, latS, south ? 1 : 0, lonD, lonM, lonS, west ? 1 : 0});
    return Task(v);
  }
  ZanStream& End() { return Marker(255); }

 private:
  // Noise level enl (0..15) is split over the first two bytes in steps of 52, the number of delta
  // codes: with zero deltas, enl 6 gives 25 + 52 = 77 and 25 + 104 = 129. Validity adds 104 to the
  // latitude code, which itself ends at 102.
  void Block(int dPress, int dGps, int dLat, int dLon, int enl, bool valid) {
    Plain(dPress + 25 + 52 * (enl / 4));
    Plain((dGps + 200) / 8 + 52 * (enl % 4));
    Plain(dLat + 50 + (valid ? 104 : 0));
    Plain(dLon + 100);
  }
};

// Quarter arc-seconds of decimal degrees.
inline int32_t Units(double degrees) { return static_cast<int32_t>(degrees * 14400.0 + (degrees < 0 ? -0.5 : 0.5)); }

}  // namespace zantest
