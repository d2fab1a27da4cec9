// A fake ZS1 for the driver and program tests: identity with its CRC, sectors cleared,
// written, read and checked through the fake recorder, and the airspace sectors decoded back
// into airspaces as the recorder reads them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"
#include "PDA/qv_connect/src/zan/ser_int_zs1.h"
#include "PDA/qv_connect/src/zan/zs1_airspace.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"

namespace zs1test {

using qvtest::Bytes;

inline uint16_t Crc(const Bytes& b) { return ZS1Crc16(reinterpret_cast<const uint8_t*>(b.data()), b.size()); }
inline Bytes WithCrc(Bytes b) {
  const uint16_t c = Crc(b);
  b.push_back(char(c >> 8));
  b.push_back(char(c & 0xFF));
  return b;
}
inline int Be16(const Bytes& b, size_t at) { return uint8_t(b[at]) << 8 | uint8_t(b[at + 1]); }

class FakeZs1 {
 public:
  uint8_t serial[6] = {4, 0, 1, 2, 3, 9};
  std::map<int, std::vector<uint8_t>> sectors;
  std::vector<int> cleared, checked;
  int failWriteSector = -1;

  Bytes Identity() const {
    Bytes b = {1, 0};
    for (uint8_t d : serial) b.push_back(char(d));
    b += {2, 5, char(0x34), char(0x12)};  // com 2.5, firmware 0x1234
    return WithCrc(b);
  }
  std::vector<uint8_t>& Sector(int s) {
    auto& v = sectors[s];
    if (v.empty()) v.assign(65536, 0xFF);
    return v;
  }
  static int SectorOf(const Bytes& f, bool clear) {
    for (int s = 0; s <= 16; ++s) {
      const auto code = ZS1SectorCode(s, clear);
      if (Bytes(code.begin(), code.end()) == f.substr(1, 4)) return s;
    }
    return -1;
  }
  static size_t Framer(const Bytes& p) {
    if (p.empty()) return 0;
    size_t n = 1;
    switch (p[0]) {
      case 2: n = 7; break;
      case 3: n = p.size() >= 7 ? 9 + size_t(Be16(p, 5)) : 9; break;
      case 4: n = 11; break;
      case 5: n = 5; break;
      default: break;
    }
    return p.size() >= n ? n : 0;
  }
  Bytes Answer(const Bytes& f) {
    std::lock_guard<std::mutex> guard(lock_);
    if (f[0] == 1) return Identity();
    if (Crc(f.substr(0, f.size() - 2)) != Be16(f, f.size() - 2)) return {};
    switch (f[0]) {
      case 2: {
        const int s = SectorOf(f, true);
        if (s < 0) return {2, 7};
        Sector(s).assign(65536, 0xFF);
        cleared.push_back(s);
        return {2, 0};
      }
      case 3: {
        const int s = uint8_t(f[2]), offset = Be16(f, 3), length = Be16(f, 5);
        if (s == failWriteSector) return {3, 9};
        std::copy(f.begin() + 7, f.begin() + 7 + length, Sector(s).begin() + offset);
        return {3, 0};
      }
      case 4: {
        const int s = SectorOf(f, false), offset = Be16(f, 5), length = Be16(f, 7);
        if (s < 0) return {4, 1};
        Bytes data = {4, 0};
        data.append(Sector(s).begin() + offset, Sector(s).begin() + offset + length);
        const uint16_t c = Crc(data);
        data.push_back(char(c >> 8));
        data.push_back(char(c & 0xFF));
        return data;
      }
      case 5: checked.push_back(uint8_t(f[2])); return {5, 0};
      default: return {};
    }
  }

 private:
  std::mutex lock_;
};


// One coordinate record of the airspace stream: its code and whole arc-seconds.
struct Zs1Point {
  int code = 0;
  int lat = 0, lon = 0;
  bool operator==(const Zs1Point&) const = default;
};

// A part of an outline as the recorder reads it: a point, or an arc or circle with its
// centre, signed radius (arc-seconds, negative counter-clockwise) and the points drawn on it.
struct Zs1Part {
  enum Kind { Point, Arc, Circle } kind = Point;
  Zs1Point at;  // the point, or the centre
  int radius = 0;
  std::vector<Zs1Point> drawn;
};

struct Zs1Airspace {
  std::string name;  // twelve characters: the name, a blank and the class letter
  int upperCode = 0, upperTens = 0, lowerCode = 0, lowerTens = 0;
  int north = 0, south = 0, east = 0, west = 0;  // arc-minutes
  std::vector<Zs1Part> parts;
  // Every coordinate the recorder draws the outline through.
  std::vector<Zs1Point> Outline() const {
    std::vector<Zs1Point> all;
    for (const Zs1Part& p : parts) {
      if (p.kind == Zs1Part::Point) all.push_back(p.at);
      all.insert(all.end(), p.drawn.begin(), p.drawn.end());
    }
    return all;
  }
};

inline int Signed(uint32_t value, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  return static_cast<int>(value & (sign - 1)) - static_cast<int>(value & sign);
}

inline Zs1Point DecodePoint(const uint8_t* r) {
  Zs1Point p;
  p.code = r[0] & 0xF0;
  p.lat = Signed(static_cast<uint32_t>((r[0] & 0x0F) << 16 | r[1] << 8 | r[2]), 20);
  p.lon = Signed(static_cast<uint32_t>(r[3] << 16 | r[4] << 8 | r[5]), 24);
  return p;
}

// The airspaces of the two airspace sectors (9 and 10) of a recorder with this serial number.
inline std::vector<Zs1Airspace> DecodeAirspaceSectors(const std::vector<uint8_t>& s9, const std::vector<uint8_t>& s10,
                                                      const uint8_t serial[6]) {
  const uint8_t key = ZS1SerialKey(serial);
  auto record = [&](size_t i) {
    const uint8_t* at;
    if (i < 5397) at = s9.data() + 18 + 6 * i;
    else if (i < 10797) at = s9.data() + 32768 + 6 * (i - 5397);
    else if (i < 16197) at = s10.data() + 6 * (i - 10797);
    else at = s10.data() + 32768 + 6 * (i - 16197);
    std::array<uint8_t, 6> r;
    for (size_t k = 0; k < 6; ++k) r[k] = static_cast<uint8_t>(at[k] ^ key);
    return r;
  };
  auto be16 = [](const uint8_t* b) { return static_cast<int16_t>(b[0] << 8 | b[1]); };
  std::vector<Zs1Airspace> out;
  for (size_t i = 0; i + 5 <= 21597;) {
    uint8_t head[30];
    for (size_t k = 0; k < 5; ++k) {
      const auto r = record(i + k);
      std::copy(r.begin(), r.end(), head + 6 * k);
    }
    if (head[0] == 0xFF) break;  // past the last airspace
    Zs1Airspace a;
    for (int k = 0; k < 12; ++k) a.name += ZS1CodeChar(static_cast<uint8_t>(head[k] - (k ? 0 : 64)));
    a.upperCode = head[12], a.upperTens = head[13] << 8 | head[14];
    a.lowerCode = head[15], a.lowerTens = head[16] << 8 | head[17];
    a.north = be16(head + 18), a.south = be16(head + 20), a.east = be16(head + 22), a.west = be16(head + 24);
    const size_t count = static_cast<size_t>(head[26] << 8 | head[27]) + 2;
    size_t at = i + 5;
    while (at < i + count) {
      const auto r = record(at++);
      Zs1Part part;
      part.at = DecodePoint(r.data());
      if (part.at.code == kZS1ArcCentre || part.at.code == kZS1CircleCentre) {
        part.kind = part.at.code == kZS1ArcCentre ? Zs1Part::Arc : Zs1Part::Circle;
        const auto radius = record(at++);
        part.radius = be16(radius.data());
        for (int n = 0; n < radius[2]; ++n) part.drawn.push_back(DecodePoint(record(at++).data()));
      }
      a.parts.push_back(part);
    }
    out.push_back(a);
    i += count;
  }
  return out;
}

}  // namespace zs1test
