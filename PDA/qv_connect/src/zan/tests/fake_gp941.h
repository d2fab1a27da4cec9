// A fake GP940/941 for the driver tests: its identity, pilot record, battery, declaration and
// a memory image with the flight book and the flight ring, served through the fake recorder.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"

namespace zantest {

using qvtest::Bytes;

struct BookEntry {
  int id;
  int day, month, year;  // year minus 2000
  int hour, minute, second;
  int startMinutes, endMinutes;
  uint32_t start, end;  // inclusive end
};

class FakeGp941 {
 public:
  std::string identity = std::string("X7Q\0\0\1V2.03x", 12);
  Bytes pilot = Bytes(140, ' ');
  int batteryCount = 5000;
  Bytes declaration = Bytes(504, '\0');
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x100000, 0xFF);
  int pilotReads = 0, batteryReads = 0, bookReads = 0;
  // From the first request with this command byte on the recorder takes nothing and answers
  // nothing: it was switched off, or its cable pulled, as the request came.
  std::atomic<int> quietFrom{-1};

  FakeGp941() { ClearBook(); }

  uint32_t RingEnd() const { return identity[11] == '0' ? 0x80000 : 0x100000; }

  void SetPilot(const std::string& name, const std::string& gliderId) {
    pilot.replace(0, name.size(), name);
    pilot.replace(120, gliderId.size(), gliderId);
  }
  void AddEntry(int slot, const BookEntry& e) {
    uint8_t* b = &memory[0x3000 + 20 * slot];
    const uint8_t bytes[20] = {uint8_t(e.id >> 8), uint8_t(e.id), uint8_t(e.day), uint8_t(e.month), uint8_t(e.year),
                               uint8_t(e.hour), uint8_t(e.minute), uint8_t(e.second), uint8_t(e.startMinutes >> 8),
                               uint8_t(e.startMinutes), uint8_t(e.endMinutes >> 8), uint8_t(e.endMinutes), 0, 0,
                               uint8_t(e.start >> 16), uint8_t(e.start >> 8), uint8_t(e.start),
                               uint8_t(e.end >> 16), uint8_t(e.end >> 8), uint8_t(e.end)};
    std::memcpy(b, bytes, 20);
  }
  // Lays a flight into the ring from `start` on, wrapping at the ring end; returns its
  // inclusive end address.
  uint32_t PutFlight(uint32_t start, const std::vector<uint8_t>& raw) {
    uint32_t a = start;
    for (size_t i = 0; i < raw.size(); ++i) {
      memory[a] = raw[i];
      if (i + 1 < raw.size() && ++a >= RingEnd()) a = 0x30000;
    }
    return a;
  }
  void ClearBook() { std::memset(&memory[0x3000], 0, 4000); }

  static size_t Framer(const Bytes& p) {
    if (p.empty()) return 0;
    switch (static_cast<uint8_t>(p[0])) {
      case 1: return p.size() >= 7 ? 7 : 0;
      case 16: return p.size() >= 141 ? 141 : 0;
      case 18: {
        if (p.size() < 2) return 0;  // a declaration without points is never framed
        const size_t n = 1 + 24 * size_t(std::min<uint8_t>(uint8_t(p[1]), 20));
        return p.size() >= n ? n : 0;
      }
      default: return 1;
    }
  }

  Bytes Answer(const Bytes& f) {
    std::lock_guard<std::mutex> guard(lock_);
    if (static_cast<uint8_t>(f[0]) == quietFrom) quiet_ = true;
    if (quiet_) return {};
    switch (static_cast<uint8_t>(f[0])) {
      case 15: return identity;
      case 17: ++pilotReads; return pilot;
      case 13: ++batteryReads; return Bytes{char(batteryCount >> 8), char(batteryCount & 0xFF)};
      case 19: return declaration;
      case 16: pilot = f.substr(1); return {};
      case 18: declaration.replace(24, f.size() - 1, f.substr(1)); return {};
      case 1: {
        const auto* b = reinterpret_cast<const uint8_t*>(f.data());
        uint32_t address = uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        const uint32_t length = uint32_t(b[4]) << 16 | uint32_t(b[5]) << 8 | b[6];
        if (address == 0x3000) ++bookReads;
        Bytes out;
        for (uint32_t i = 0; i < length; ++i) {
          out.push_back(static_cast<char>(memory[address]));
          if (++address >= RingEnd() && address > 0x30000) address = 0x30000;  // the device wraps its ring
        }
        return out;
      }
      default: return {};
    }
  }

 private:
  std::mutex lock_;
  bool quiet_ = false;
};

}  // namespace zantest
