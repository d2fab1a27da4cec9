// A fake FLARM for the driver's tests, on the shared fake recorder: it answers the
// configuration sentences in text mode, enters binary mode on "$PFLAX", and then serves its
// record list and IGC blocks as acknowledged frames. It decodes what it receives on its own
// (unescaping, fields, CRC) so the driver's frame collector is not checked against itself.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"
#include "PDA/qv_connect/src/flarm/flarm_frame.h"

namespace flarmtest {

using qvtest::Bytes;

inline uint16_t Le16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// What the fake makes of one received binary frame.
struct Decoded {
  bool ok = false;  // complete, well escaped, CRC right
  uint16_t sequence = 0;
  uint8_t type = 0;
  Bytes payload;
};

// Unescapes a frame that begins with the start byte; `raw` may hold the whole wire frame.
inline Decoded Decode(const Bytes& wire) {
  Decoded d;
  Bytes raw;
  for (size_t i = 1; i < wire.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(wire[i]);
    if (c == 0x78) {
      if (++i >= wire.size()) return d;
      const uint8_t e = static_cast<uint8_t>(wire[i]);
      if (e == 0x31)
        c = 0x73;
      else if (e == 0x55)
        c = 0x78;
      else
        return d;
    }
    raw.push_back(static_cast<char>(c));
  }
  if (raw.size() < 8 || Le16(raw, 0) != raw.size()) return d;
  // The same CRC parameters, spelled out a second time.
  uint16_t crc = 0;
  const Bytes covered = raw.substr(0, 6) + raw.substr(8);
  for (unsigned char byte : covered) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : crc << 1;
  }
  if (crc != Le16(raw, 6)) return d;
  d.ok = true;
  d.sequence = Le16(raw, 3);
  d.type = static_cast<uint8_t>(raw[5]);
  d.payload = raw.substr(8);
  return d;
}

// Sentences end with "\n"; frames run to their length field (or to the next start byte).
inline size_t FlarmFramer(const Bytes& pending) {
  if (pending.empty()) return 0;
  if (pending[0] == '$') {
    const size_t end = pending.find('\n');
    return end == Bytes::npos ? 0 : end + 1;
  }
  if (static_cast<uint8_t>(pending[0]) != 0x73) return 1;
  Bytes raw;
  for (size_t i = 1; i < pending.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(pending[i]);
    if (c == 0x73) return i;  // a new frame begins: this one is broken off
    if (c == 0x78) {
      if (i + 1 >= pending.size()) return 0;
      c = static_cast<uint8_t>(pending[++i]) == 0x31 ? 0x73 : 0x78;
    }
    raw.push_back(static_cast<char>(c));
    if (raw.size() >= 2 && raw.size() == Le16(raw, 0)) return i + 1;
  }
  return 0;
}

struct Recording {
  std::string info;  // the record-info text
  std::string igc;   // the file, served in blocks
};

class FakeFlarm {
 public:
  std::map<std::string, std::string> settings = {{"HWVER", "1.4"},       {"SWVER", "6.82"},  {"SER", "4660"},
                                                 {"PILOT", "Anna Berg"}, {"GLIDERID", "D-1234"},
                                                 {"GLIDERTYPE", "LS 4"}, {"COMPID", "AB"},   {"COMPCLASS", "Standard"}};
  std::vector<Recording> records;
  size_t blockSize = 40;
  bool answerText = true;      // false: a device that never speaks the sentences
  bool closeRecording = true;  // false: the last block lacks its closing 0x1A
  bool staleAckFirst = false;  // answer every frame first with an acknowledgement of an older one
  int recordInfoRefused = -1;  // this record's info is never acknowledged

  void Attach(qvtest::FakeRecorder& recorder) {
    recorder.Start(FlarmFramer, [this](const Bytes& frame) { return Answer(frame); });
  }

  // What the fake saw, under its lock.
  std::vector<std::string> Sentences() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_sentences;
  }
  std::vector<uint8_t> FrameTypes() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_types;
  }
  bool Binary() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_binary;
  }
  int BaudIndex() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_baudIndex;
  }
  int BadFrames() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_badFrames;
  }

  // The IGC file as the device serves it block by block: progress byte, then text.
  std::vector<Bytes> Blocks(const std::string& igc) const {
    std::vector<Bytes> blocks;
    for (size_t at = 0; at < igc.size() || blocks.empty(); at += blockSize) {
      Bytes block(1, static_cast<char>(std::min<size_t>(100, (at + blockSize) * 100 / std::max<size_t>(igc.size(), 1))));
      block += igc.substr(at, blockSize);
      blocks.push_back(block);
    }
    if (closeRecording) blocks.back().push_back(0x1A);
    return blocks;
  }

 private:
  Bytes Ack(uint16_t acked, const Bytes& data) {
    Bytes payload;
    payload.push_back(static_cast<char>(acked & 0xFF));
    payload.push_back(static_cast<char>(acked >> 8));
    return flarm::BuildFlarmFrame(m_sequence++, flarm::kMsgAck, payload + data);
  }

  Bytes Answer(const Bytes& frame) {
    std::lock_guard<std::mutex> g(m_lock);
    if (frame[0] == '$') return AnswerSentence(frame.substr(0, frame.find_first_of("\r\n")));
    if (static_cast<uint8_t>(frame[0]) != 0x73 || !m_binary) return {};
    const Decoded d = Decode(frame);
    if (!d.ok) {
      ++m_badFrames;
      return {};
    }
    m_types.push_back(d.type);
    Bytes answer = AnswerFrame(d);
    if (staleAckFirst && !answer.empty()) answer = Ack(static_cast<uint16_t>(d.sequence - 1), "old") + answer;
    return answer;
  }

  Bytes AnswerFrame(const Decoded& d) {
    const int record = d.payload.empty() ? -1 : static_cast<uint8_t>(d.payload[0]);
    switch (d.type) {
      case flarm::kMsgPing: return Ack(d.sequence, "");
      case flarm::kMsgSetBaudRate:
        m_baudIndex = record;
        return Ack(d.sequence, "");
      case flarm::kMsgExit:
        m_binary = false;
        return Ack(d.sequence, "");
      case flarm::kMsgSelectRecord:
        if (record < 0 || record >= static_cast<int>(records.size())) return {};
        m_selected = record;
        m_block = 0;
        return Ack(d.sequence, "");
      case flarm::kMsgGetRecordInfo:
        if (record < 0 || record >= static_cast<int>(records.size()) || record == recordInfoRefused) return {};
        return Ack(d.sequence, records[static_cast<size_t>(record)].info);
      case flarm::kMsgGetIgcData: {
        if (record != m_selected) return {};
        const std::vector<Bytes> blocks = Blocks(records[static_cast<size_t>(record)].igc);
        if (m_block >= blocks.size()) return {};
        return Ack(d.sequence, blocks[m_block++]);
      }
      default: return {};
    }
  }

  Bytes AnswerSentence(const std::string& line) {
    m_sentences.push_back(line);
    if (m_binary || !answerText) return {};
    if (line == "$PFLAX") {
      m_binary = true;
      return {};
    }
    if (line == "$PFLAP,R") return "$PFLAP,A,7*3A\r\n";
    std::vector<std::string> f(1);
    for (char c : line) {
      if (c == ',')
        f.emplace_back();
      else
        f.back().push_back(c);
    }
    if (f.size() < 3 || f[0] != "$PFLAC") return {};
    if (f[1] == "S" && f.size() >= 4) settings[f[2]] = f[3];
    if (f[1] != "R" && f[1] != "S") return {};
    if (f[2] == "OBSTDB") return "$PFLAC,A,OBSTDB,1,2,Alps 2026*5C\r\n";
    auto it = settings.find(f[2]);
    if (it == settings.end()) return "$PFLAC,A,ERROR*00\r\n";
    return "$PFLAC,A," + f[2] + "," + it->second + "*4F\r\n";
  }

  mutable std::mutex m_lock;
  bool m_binary = false;
  uint16_t m_sequence = 0x7300;  // device numbers that need escaping
  int m_baudIndex = -1;
  int m_selected = -1;
  size_t m_block = 0;
  int m_badFrames = 0;
  std::vector<std::string> m_sentences;
  std::vector<uint8_t> m_types;
};

}  // namespace flarmtest
