// The fake LX logger as the desktop serial driver meets it: the pocket side's fake (identity,
// declaration, class block) plus the whole database ('W' written, 'R' read) and the flight
// memory in three parts ('0', '1', '2').
#pragma once

#include <mutex>

#include "PDA/qv_connect/src/lx/tests/fake_lx.h"

namespace qvtest {

class FakeDesktopLX {
 public:
  static constexpr size_t kDatabase = 21800;
  static constexpr size_t kPart = 32768;

  FakeLX lx;
  Bytes database = Bytes(kDatabase, '\0');
  Bytes memory = Bytes(3 * kPart, '\0');

  static size_t Frame(const Bytes& pending) {
    if (static_cast<BYTE>(pending[0]) == LX_STX && pending.size() >= 2 && pending[1] == 'W') {
      const size_t whole = 2 + kDatabase + 1;
      return pending.size() >= whole ? whole : 0;
    }
    return FakeLX::Frame(pending);
  }

  Bytes Answer(const Bytes& frame) {
    if (frame.size() >= 2 && static_cast<BYTE>(frame[0]) == LX_STX) {
      const char command = frame[1];
      std::lock_guard<std::mutex> guard(lock_);
      if (command == 'R') return FakeLX::WithCrc(database);
      if (command >= '0' && command <= '2') return FakeLX::WithCrc(memory.substr((command - '0') * kPart, kPart));
      if (command == 'W') {
        const Bytes data = frame.substr(2);
        if (LXCrc(reinterpret_cast<const BYTE*>(data.data()), data.size()) != 0) return {};
        written_.push_back(data.substr(0, kDatabase));
        return Bytes(1, static_cast<char>(LX_ACK));
      }
    }
    return lx.Answer(frame);
  }

  std::vector<Bytes> WrittenDatabases() {
    std::lock_guard<std::mutex> guard(lock_);
    return written_;
  }

  void Attach(FakeRecorder& recorder) {
    recorder.Start(&FakeDesktopLX::Frame, [this](const Bytes& frame) { return Answer(frame); });
  }

 private:
  std::mutex lock_;
  std::vector<Bytes> written_;
};

}  // namespace qvtest
