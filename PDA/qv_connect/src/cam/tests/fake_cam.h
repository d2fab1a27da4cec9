// A fake Cambridge recorder behind the fake recorder: mode replies, framed answers to the
// queries of both families, 9-byte acknowledgements of lines, and the Model 10/20/25 binary
// transfer with its 16-bit sums.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"

namespace qvtest {

class FakeCam {
 public:
  bool series302 = false;
  int serial = 1234;           // Model 10/20/25: id from the serial number
  std::string id302 = "A7B";   // Series 302: id in the "W" answer
  std::string version = "v2.41a";
  std::string pilot = "Anna Berger";
  std::string glider = "LS8      HB7";  // 9 type + 3 competition id
  int xNumber = 5;
  Bytes master;                 // Model 10/20/25 flight master record, raw bytes
  Bytes flightData = Bytes(2100, 'd');
  Bytes closingData = Bytes(124, 'c');
  Bytes headerArea = Bytes(40, 'h');
  Bytes wPayload = Bytes(32, 'w');
  Bytes dPayload = Bytes(69, '\0');
  std::vector<Bytes> turnpoints;  // 36-byte records (Model 10/20/25)
  int sumOffset = 0;              // added to every sum sent: a wrong sum when not 0
  // Series 302.
  std::vector<Bytes> flights302;  // directory entries (36 bytes)
  Bytes igc;                      // the flight file's data blocks
  Bytes signature = "GSIGNATURE0123\r\n";
  int blockSize = 200;

  std::vector<std::string> lines;  // lines the program sent in download mode
  std::vector<std::string> commands;
  int transferSpeed = 0;  // line speed seen during the binary transfer

  FakeCam() {
    for (int i = 0; i < 2100; ++i) flightData[static_cast<size_t>(i)] = static_cast<char>(i * 13);
  }

  static Bytes Short(const Bytes& payload) {
    Bytes a(1, static_cast<char>(payload.size() + 9));
    return a + Bytes(2, '\0') + payload + Bytes(6, '\xAA');
  }
  static Bytes Long(const Bytes& payload) {
    const size_t total = payload.size() + 11;
    Bytes a;
    a += static_cast<char>(total >> 8);
    a += static_cast<char>(total & 0xFF);
    return a + Bytes(3, '\0') + payload + Bytes(6, '\xAA');
  }
  static Bytes Be16(int v) { return Bytes{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

  size_t Frame(const Bytes& p) {
    if (p[0] == '\x03') {
      if (binary_ || (p.size() > 1 && p[1] == '\x1B')) return p.size() >= 2 ? 2 : 0;
      return 1;
    }
    if (p[0] == '\x1B') return 1;
    const size_t end = p.find_first_of("\r\n");
    return end == std::string::npos ? 0 : end + 1;
  }

  Bytes Answer(const Bytes& f, int speed) {
    std::lock_guard<std::mutex> guard(lock_);
    if (f == "\x03") return Pad("\r\nCommand Port\r\n", 22);
    if (f == "upl 1\r") return Pad("\r\nUpload Port\r\n", 25);
    if (f == "DOW 1\r") return Pad("\r\nDownload Port\r\n", 27);
    if (binary_) return Binary(f, speed);
    commands.push_back(f);
    if (f.size() > 2 && f[1] == ',') {
      lines.push_back(f);
      return Bytes(1, '\x09') + Bytes(8, '\0');
    }
    if (f == "W\r") {
      Bytes w(32, ' ');
      if (series302) {
        w[30] = 3;  // byte 33 of the whole answer
        w.replace(15, 3, id302);
        w.replace(19, 6, version);
      } else {
        w.replace(9, 6, version);
      }
      return Short(w);
    }
    if (f == "X\r") {
      Bytes x(100, '\0');
      x[0] = static_cast<char>(xNumber);
      x.replace(2, 2, Be16(serial));
      x.replace(4, 24, Padded(pilot, 24));
      x.replace(28, 12, Padded(glider, 12));
      return Short(x);
    }
    if (f == "c\r") return Short(Be16(static_cast<int>(turnpoints.size())) + Bytes(2, '\0'));
    if (f.rfind("c ", 0) == 0) {
      const size_t n = std::stoul(f.substr(2));
      return n >= 1 && n <= turnpoints.size() ? Short(turnpoints[n - 1]) : Bytes();
    }
    if (f == "D\r") return Short(dPayload);
    if (f == "B 129\r") return master.empty() ? Short(Bytes()) : Short(Be16(static_cast<int>(master.size())) + Bytes(2, '\0'));
    if (f == "B\r") return master;
    if (f == "w\r") return Short(wPayload);
    if (f == "b 128\r") return Short(headerArea);
    if (f.rfind("b ", 0) == 0) {
      const int n = std::stoi(f.substr(2));
      transfer_ = n == 130 ? closingData : flightData;
      sent_ = 0;
      binary_ = true;
      return {};
    }
    if (series302) return Answer302(f);
    return {};
  }

  void Attach(FakeRecorder& recorder) {
    recorder_ = &recorder;
    recorder.Start([this](const Bytes& p) { return Frame(p); },
                   [this, &recorder](const Bytes& f) { return Answer(f, recorder.LineSpeed()); });
  }

  // A master-record flight: start and end fields as six base-14 digit pairs.
  static std::string Base14Field(const int v[6]) {
    std::string s;
    for (int i = 0; i < 6; ++i) {
      s += "0123456789ABCD"[v[i] / 14];
      s += "0123456789ABCD"[v[i] % 14];
    }
    return s;
  }
  // Hexadecimal text to raw bytes.
  static Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
  }

 private:
  static Bytes Pad(const std::string& text, size_t n) {
    Bytes b = text;
    b.resize(n, ' ');
    return b;
  }
  static Bytes Padded(const std::string& text, size_t n) {
    Bytes b = text.substr(0, n);
    b.resize(n, ' ');
    return b;
  }

  Bytes Binary(const Bytes& f, int speed) {
    if (f == "\x03\x03") {
      const size_t n = transfer_.size();
      return Bytes(3, '\0') + static_cast<char>(n >> 16) + static_cast<char>((n >> 8) & 0xFF) +
             static_cast<char>(n & 0xFF);
    }
    if (f == "\x03\x11") {
      transferSpeed = speed;
      const Bytes piece = transfer_.substr(sent_, 1024);
      sent_ += piece.size();
      unsigned sum = 0;
      for (char c : piece) sum += static_cast<BYTE>(c);
      const unsigned check = (0x10000 - (sum & 0xFFFF) + static_cast<unsigned>(sumOffset)) & 0xFFFF;
      return piece + Be16(static_cast<int>(check));
    }
    if (f == "\x03\x1B") binary_ = false;
    return {};
  }

  Bytes Answer302(const Bytes& f) {
    if (f.rfind("B ", 0) == 0 && f.size() > 2 && std::isdigit(static_cast<unsigned char>(f[2]))) {
      const int n = std::stoi(f.substr(2));
      if (n >= 196 && n <= 203) {
        Bytes page(289, '\0');
        page[0] = static_cast<char>(flights302.size());
        const size_t first = static_cast<size_t>(n - 196) * 8;
        for (size_t i = 0; i < 8 && first + i < flights302.size(); ++i) page.replace(1 + 36 * i, 36, flights302[first + i]);
        return Long(page);
      }
      const size_t blocks = (igc.size() + static_cast<size_t>(blockSize)) / static_cast<size_t>(blockSize);
      sent_ = 0;
      return Long(Bytes("Y") + Be16(blockSize) + Be16(static_cast<int>(blocks)));
    }
    if (f == "B N\r") {
      const Bytes block = igc.substr(sent_, static_cast<size_t>(blockSize));
      sent_ += block.size();
      Bytes payload = Be16(static_cast<int>(block.size())) + block;
      payload.resize(static_cast<size_t>(blockSize) + 2, '\0');
      return Long(payload);
    }
    if (f == "B S\r") {
      Bytes payload = Be16(static_cast<int>(signature.size())) + signature;
      payload.resize(203, '\0');
      return Long(payload);
    }
    if (f == "G\r") return Short(Bytes(1, 38));
    if (f == "G 0\r") return Short(Padded("Discus", 12) + Padded("D-KABC   ABC", 12) + Bytes(14, '\x01'));
    if (f == "O A\r") return Short(Bytes{1, 50, 0});
    if (f == "O 128\r") return Short(Padded("Anna Berger", 24) + Bytes(26, '\x02'));
    if (f == "D\r") return Long(Bytes(310, '\0'));
    return {};
  }

  std::mutex lock_;
  FakeRecorder* recorder_ = nullptr;
  bool binary_ = false;
  Bytes transfer_;
  size_t sent_ = 0;
};

}  // namespace qvtest
