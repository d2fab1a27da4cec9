// A fake LX logger behind the fake recorder: it answers SYN with ACK, sends its identity,
// declaration, class block, flight directory, ring description, block-size tables, flight
// blocks and closing block with their CRC bytes, and takes written blocks with an ACK when
// their CRC is right. Its flight memory is a ring of 32768-byte pages.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"
#include "PDA/qv_connect/src/lx/lx_records.h"

namespace qvtest {

class FakeLX {
 public:
  static constexpr int kFirstPage = 1;
  static constexpr int kLastPage = 3;
  static constexpr int kRingSize = (kLastPage - kFirstPage + 1) * kLXPageSize;
  static constexpr int kPieceSize = 3000;  // the fake cuts a selected range into blocks of this size

  std::string identity = "LX20 Version 5.2\r\n1234\r\nFlight recorder\r\n";
  Bytes declaration = Bytes(kLXDeclarationSize, '\0');
  Bytes classBlock = Bytes(kLXClassSize, '\0');
  std::vector<Bytes> directory;  // 95-byte records
  Bytes ring = Bytes(kRingSize, '\0');
  Bytes closing = Bytes(256, '\0');
  std::atomic<bool> silent{false};  // answers no SYN (the cable is out); may change while it runs

  // What the program wrote.
  std::vector<Bytes> writtenDeclarations;
  std::vector<Bytes> writtenClasses;
  int requests[256] = {};

  FakeLX() {
    declaration[LXD_MARK] = kLXDeclarationMark;
    for (int i = 0; i < kRingSize; ++i) ring[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    for (int i = 0; i < 256; ++i) closing[static_cast<size_t>(i)] = static_cast<char>(255 - i);
  }

  static Bytes WithCrc(const Bytes& data) {
    return data + static_cast<char>(LXCrc(reinterpret_cast<const BYTE*>(data.data()), data.size()));
  }
  static size_t Frame(const Bytes& pending) {
    if (static_cast<BYTE>(pending[0]) != LX_STX) return 1;
    if (pending.size() < 2) return 0;
    size_t data = 0;
    switch (static_cast<BYTE>(pending[1])) {
      case LX_CMD_WRITE_DECLARATION: data = kLXDeclarationSize + 1; break;
      case LX_CMD_WRITE_CLASS: data = kLXClassSize; break;
      case LX_CMD_SELECT_RANGE: data = 6; break;
      default: return 2;
    }
    const size_t whole = 2 + data + 1;
    return pending.size() >= whole ? whole : 0;
  }

  // A directory record of a flight between two ring positions (page * 32768 + offset).
  static Bytes Record(int start, int end, const char* date, const char* from, const char* to, int serial, int number,
                      const char* pilot = "") {
    Bytes r(kLXDirRecordSize, '\0');
    auto put16 = [&](size_t at, int v) {
      r[at] = static_cast<char>((v >> 8) & 0xFF);
      r[at + 1] = static_cast<char>(v & 0xFF);
    };
    r[0] = 1;
    put16(1, start % kLXPageSize);
    put16(3, start / kLXPageSize);
    put16(5, end % kLXPageSize);
    put16(7, end / kLXPageSize);
    r.replace(9, std::string(date).size(), date);
    r.replace(18, std::string(from).size(), from);
    r.replace(27, std::string(to).size(), to);
    r.replace(40, std::string(pilot).size(), pilot);
    put16(91, serial);
    put16(93, number);
    return r;
  }

  // The ring's bytes from one position to another, wrapping at its end.
  Bytes Between(int from, int to) const {
    const int a = (from / kLXPageSize - kFirstPage) * kLXPageSize + from % kLXPageSize;
    int b = (to / kLXPageSize - kFirstPage) * kLXPageSize + to % kLXPageSize;
    if (b < a) b += kRingSize;
    Bytes out;
    for (int i = a; i < b; ++i) out += ring[static_cast<size_t>(i % kRingSize)];
    return out;
  }

  Bytes Answer(const Bytes& frame) {
    std::lock_guard<std::mutex> guard(lock_);
    const BYTE first = static_cast<BYTE>(frame[0]);
    if (first == LX_SYN) return silent ? Bytes() : Bytes(1, static_cast<char>(LX_ACK));
    if (first != LX_STX || frame.size() < 2) return {};
    const BYTE command = static_cast<BYTE>(frame[1]);
    ++requests[command];
    auto acknowledged = [&](std::vector<Bytes>& store) -> Bytes {
      const Bytes data = frame.substr(2);
      if (LXCrc(reinterpret_cast<const BYTE*>(data.data()), data.size()) != 0) return {};
      store.push_back(data.substr(0, data.size() - 1));
      return Bytes(1, static_cast<char>(LX_ACK));
    };
    switch (command) {
      case LX_CMD_IDENTITY: return identity + static_cast<char>(LX_ACK);
      case LX_CMD_READ_DECLARATION: return WithCrc(Bytes(1, '\0') + declaration);
      case LX_CMD_READ_CLASS: return WithCrc(classBlock);
      case LX_CMD_WRITE_DECLARATION: return acknowledged(writtenDeclarations);
      case LX_CMD_WRITE_CLASS: return acknowledged(writtenClasses);
      case LX_CMD_FLIGHT_DIR: {
        Bytes out;
        for (const Bytes& r : directory) out += WithCrc(r);
        return out + WithCrc(Bytes(kLXDirRecordSize, '\0'));
      }
      case LX_CMD_MEMORY_INFO: {
        const char info[6] = {0, 0, kFirstPage, 0, 0, kLastPage};
        return WithCrc(Bytes(info, 6));
      }
      case LX_CMD_SELECT_RANGE: {
        std::vector<Bytes> selections;
        Bytes ack = acknowledged(selections);
        if (!ack.empty()) Select(selections[0]);
        return ack;
      }
      case LX_CMD_BLOCK_SIZES: {
        Bytes table(32, '\0');
        for (size_t i = 0; i < pieces_.size() && i < 16; ++i) {
          table[2 * i] = static_cast<char>(pieces_[i].size() >> 8);
          table[2 * i + 1] = static_cast<char>(pieces_[i].size() & 0xFF);
        }
        return WithCrc(table);
      }
      case LX_CMD_CLOSING_BLOCK: return WithCrc(closing);
      default:
        if (command >= LX_CMD_FLIGHT_BLOCK && command < LX_CMD_FLIGHT_BLOCK + 16) {
          const size_t i = command - LX_CMD_FLIGHT_BLOCK;
          return i < pieces_.size() ? WithCrc(pieces_[i]) : Bytes();
        }
        return {};
    }
  }

  // Starts `recorder` speaking as this logger.
  void Attach(FakeRecorder& recorder) {
    recorder.Start(&FakeLX::Frame, [this](const Bytes& frame) { return Answer(frame); });
  }

 private:
  void Select(const Bytes& s) {
    auto b = [&](size_t i) { return static_cast<BYTE>(s[i]); };
    const int from = b(2) * kLXPageSize + (b(0) | (b(1) << 8));
    const int to = b(5) * kLXPageSize + (b(3) | (b(4) << 8));
    const Bytes range = Between(from, to);
    pieces_.clear();
    for (size_t at = 0; at < range.size(); at += kPieceSize) pieces_.push_back(range.substr(at, kPieceSize));
  }

  std::mutex lock_;
  std::vector<Bytes> pieces_;
};

}  // namespace qvtest
