// FLARM's binary protocol at the byte level: the frame layout, its CRC and escapes, and the
// two collectors that turn incoming bytes into configuration-sentence lines (text mode) and
// into frames (binary mode).
//
// Frame on the wire (multi-byte fields least significant byte first):
//
//   offset size content
//   0      1    start byte 0x73 (never escaped)
//   1      2    length of header and payload: 8 + payload length
//   3      1    protocol version, 1
//   4      2    sequence number
//   6      1    message type
//   7      2    CRC over length, version, sequence, type and payload (not over itself)
//   9      n    payload
//
// After the start byte 0x73 is sent as 0x78 0x31 and 0x78 as 0x78 0x55; lengths and the CRC
// count the bytes before escaping.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace flarm {

using Bytes = std::string;  // raw bytes, not text

inline constexpr uint8_t kStartByte = 0x73;
inline constexpr uint8_t kEscapeByte = 0x78;
inline constexpr uint8_t kEscapedStart = 0x31;
inline constexpr uint8_t kEscapedEscape = 0x55;
inline constexpr int kHeaderLength = 8;       // the length field's share of the header
inline constexpr size_t kMaxFrameBytes = 4096;
inline constexpr size_t kMinFrameBytes = 10;  // start byte, header and at least one payload byte
inline constexpr size_t kMaxLine = 511;

enum MessageType : uint8_t {
  kMsgPing = 0x01,
  kMsgSetBaudRate = 0x02,
  kMsgExit = 0x12,
  kMsgSelectRecord = 0x20,
  kMsgGetRecordInfo = 0x21,
  kMsgGetIgcData = 0x22,
  kMsgAck = 0xA0,
};

// CRC-16 with polynomial 0x1021, start 0, no reflection, no final XOR, bit by bit.
uint16_t FlarmCrc16(const Bytes& data, uint16_t crc = 0);
// Escapes every byte of `raw` (the start byte is added by the caller, unescaped).
Bytes FlarmEscape(const Bytes& raw);
// The set-baud-rate index of a program baud code: 4800 0, 9600 1, 38400 4, 57600 5, else 2.
uint8_t FlarmBaudCode(int baudCode);

struct FlarmFrame {
  uint16_t length = 0;
  uint8_t version = 1;
  uint16_t sequence = 0;
  uint8_t type = 0;
  uint16_t crc = 0;
  Bytes payload;

  // For an acknowledgement: the sequence number it answers (first two payload bytes), -1
  // when the payload is too short.
  int AckedSequence() const;
  // For an acknowledgement: the answer data after the acknowledged sequence number.
  Bytes AckData() const { return payload.size() > 2 ? payload.substr(2) : Bytes(); }
};

// The frame as sent: start byte, then the escaped header and payload.
Bytes BuildFlarmFrame(uint16_t sequence, uint8_t type, const Bytes& payload);

// Collects incoming binary-mode bytes into frames. 0x73 starts a frame (one in progress is
// judged as it stands); a frame is complete when its byte count reaches its length field.
// Frames that are too short, too long, badly escaped or fail their CRC are dropped with an
// error log line: a corrupted answer counts as no answer.
class FlarmFrameCollector {
 public:
  void Feed(const uint8_t* data, size_t count);
  bool Empty() const { return m_frames.empty(); }
  FlarmFrame Pop();
  void Clear() { m_frames.clear(); }
  void Reset();
  // Frames refused for their CRC since the collector was made (for the log and tests).
  int CrcFailures() const { return m_crcFailures; }

 private:
  void Finish();
  bool m_inFrame = false;
  bool m_escape = false;
  Bytes m_frame;  // start byte and the unescaped bytes after it
  std::deque<FlarmFrame> m_frames;
  int m_crcFailures = 0;
};

// Collects text-mode bytes into lines. '$' opens a line only at the very start and after
// "\r\n"; '\r' closes an open line; a line keeps at most 511 characters (further bytes
// overwrite the last). A queued line is cut at its first '*' (the checksum is not checked).
class FlarmLineCollector {
 public:
  void Feed(const uint8_t* data, size_t count);
  bool Empty() const { return m_lines.empty(); }
  std::string Pop();
  void Clear() { m_lines.clear(); }
  void Reset();

 private:
  bool m_ready = true;  // the next '$' opens a line
  bool m_open = false;
  bool m_afterCr = false;
  std::string m_line;
  std::deque<std::string> m_lines;
};

}  // namespace flarm
