/*
 * Builds and recognises the binary frames exchanged with the device, and separately collects its
 * text lines. BuildFlarmFrame adds header and CRC, escapes the result and puts the start byte in
 * front; FlarmFrameCollector undoes this byte by byte and queues a frame only when its length and
 * CRC agree. Both collectors keep their state between Feed calls, so data may arrive in pieces of
 * any size, and finished items wait in a queue for Pop.
 */
#include "PDA/qv_connect/src/flarm/flarm_frame.h"

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/ser_error.h"

namespace flarm {

// Works from the high bit down with polynomial 0x1021. Passing an earlier result as `crc`
// continues it, so two pieces give the same value as their concatenation.
uint16_t FlarmCrc16(const Bytes& data, uint16_t crc) {
  for (unsigned char byte : data) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// Replaces both special bytes by two-byte sequences, so a start byte on the line can only mean the
// beginning of a frame.
Bytes FlarmEscape(const Bytes& raw) {
  Bytes out;
  out.reserve(raw.size() + 8);
  for (unsigned char byte : raw) {
    if (byte == kStartByte) {
      out.push_back(static_cast<char>(kEscapeByte));
      out.push_back(static_cast<char>(kEscapedStart));
    } else if (byte == kEscapeByte) {
      out.push_back(static_cast<char>(kEscapeByte));
      out.push_back(static_cast<char>(kEscapedEscape));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

// A baud code without a case of its own gives 2.
uint8_t FlarmBaudCode(int baudCode) {
  switch (baudCode) {
    case kBaud4800: return 0;
    case kBaud9600: return 1;
    case kBaud38400: return 4;
    case kBaud57600: return 5;
    default: return 2;
  }
}

// The first two payload bytes, low byte first: 0x34 0x12 gives 0x1234. A shorter payload gives -1,
// which no real sequence number can equal. The casts stop a signed char from spreading its sign
// bit.
int FlarmFrame::AckedSequence() const {
  if (payload.size() < 2) return -1;
  return static_cast<uint8_t>(payload[0]) | (static_cast<uint8_t>(payload[1]) << 8);
}

namespace {
void PutLe16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
uint16_t Le16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
}  // namespace

Bytes BuildFlarmFrame(uint16_t sequence, uint8_t type, const Bytes& payload) {
  Bytes covered;  // what the CRC runs over
  // The length is taken before escaping, and the collector likewise compares it with the unescaped
  // byte count, start byte excluded.
  PutLe16(covered, static_cast<uint16_t>(kHeaderLength + payload.size()));
  covered.push_back(1);
  PutLe16(covered, sequence);
  covered.push_back(static_cast<char>(type));
  // The CRC sits between header and payload in the frame but cannot cover itself, so the two parts
  // are chained around it.
  const uint16_t crc = FlarmCrc16(payload, FlarmCrc16(covered));
  Bytes raw = covered;
  PutLe16(raw, crc);
  raw += payload;
  // The start byte is added after escaping; otherwise it would be escaped too.
  return static_cast<char>(kStartByte) + FlarmEscape(raw);
}

// Drops only the frame in progress; queued frames and the CRC failure count stay.
void FlarmFrameCollector::Reset() {
  m_inFrame = false;
  m_escape = false;
  m_frame.clear();
}

void FlarmFrameCollector::Feed(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = data[i];
    if (byte == kStartByte) {
      // A frame that reaches its length is finished at once, so a start byte met inside one means
      // it was cut short. Finish logs and drops it, and the new frame begins here.
      if (m_inFrame) Finish();
      m_inFrame = true;
      m_escape = false;
      m_frame.assign(1, static_cast<char>(kStartByte));
      continue;
    }
    if (!m_inFrame) continue;
    if (m_escape) {
      m_escape = false;
      if (byte == kEscapedStart) {
        m_frame.push_back(static_cast<char>(kStartByte));
      } else if (byte == kEscapedEscape) {
        m_frame.push_back(static_cast<char>(kEscapeByte));
      } else {
        Reset();  // a broken escape drops the frame
        continue;
      }
    } else if (byte == kEscapeByte) {
      m_escape = true;
      continue;
    } else {
      m_frame.push_back(static_cast<char>(byte));
    }
    // Both length bytes must be present before Le16 reads them. The size limit below ends a frame
    // whose damaged length would never be reached.
    if (m_frame.size() >= 3 && m_frame.size() - 1 == Le16(m_frame, 1)) {
      Finish();
    } else if (m_frame.size() >= kMaxFrameBytes) {
      QV_LOG_ERROR(L"invalid binary record: too long\n");
      Reset();
    }
  }
}

void FlarmFrameCollector::Finish() {
  // Copied first, because Reset clears m_frame; the collector is then ready for the next frame
  // whichever way this one ends.
  const Bytes frame = m_frame;
  Reset();
  // Must precede the field reads, which index up to byte 8 and take the payload from byte 9.
  if (frame.size() < kMinFrameBytes) {
    QV_LOG_ERROR(L"invalid binary record: size to short len=%d\n", static_cast<int>(frame.size()));
    return;
  }
  FlarmFrame f;
  f.length = Le16(frame, 1);
  f.version = static_cast<uint8_t>(frame[3]);
  f.sequence = Le16(frame, 4);
  f.type = static_cast<uint8_t>(frame[6]);
  f.crc = Le16(frame, 7);
  f.payload = frame.substr(9);
  // A frame handed on before its length was reached is incomplete, and a frame whose CRC
  // disagrees is damaged: neither may be taken for the device's answer.
  if (frame.size() - 1 != f.length) {
    QV_LOG_ERROR(L"invalid binary record: len=%d, expected %d\n", static_cast<int>(frame.size() - 1),
                 static_cast<int>(f.length));
    return;
  }
  // Six bytes from offset 1 are the length, version, sequence and type, the same span the sender
  // covers before the payload.
  const uint16_t crc = FlarmCrc16(f.payload, FlarmCrc16(frame.substr(1, 6)));
  if (crc != f.crc) {
    ++m_crcFailures;
    QV_LOG_ERROR(L"invalid binary record: crc %04X, expected %04X\n", static_cast<int>(crc), static_cast<int>(f.crc));
    return;
  }
  m_frames.push_back(std::move(f));
}

// The queue must not be empty.
FlarmFrame FlarmFrameCollector::Pop() {
  FlarmFrame f = std::move(m_frames.front());
  m_frames.pop_front();
  return f;
}

void FlarmLineCollector::Reset() {
  // Lets the first '$' after a reset open a line without waiting for a line end.
  m_ready = true;
  m_open = false;
  m_afterCr = false;
  m_line.clear();
}

// A '$' opens a line only after a reset or a CR LF pair, and CR closes it. The '*' and what
// follows are cut, so "$PFLAU,1*5A" is queued as "$PFLAU,1".
void FlarmLineCollector::Feed(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(data[i]);
    const bool afterCr = m_afterCr;
    m_afterCr = c == '\r';
    if (c == '\r') {
      if (m_open) {
        const size_t star = m_line.find('*');
        m_lines.push_back(star == std::string::npos ? m_line : m_line.substr(0, star));
        m_line.clear();
        m_open = false;
      }
      continue;
    }
    if (c == '\n' && afterCr) {
      m_ready = true;
      continue;
    }
    if (c == '$') {
      if (!m_open && m_ready) {
        m_open = true;
        m_ready = false;
        m_line.assign(1, '$');
      }
      continue;  // a '$' anywhere else is dropped
    }
    if (!m_open) continue;
    // Once full, the line stops growing and its last character is overwritten until CR arrives.
    if (m_line.size() < kMaxLine)
      m_line.push_back(c);
    else
      m_line.back() = c;
  }
}

// As with frames, a line must be waiting.
std::string FlarmLineCollector::Pop() {
  std::string line = std::move(m_lines.front());
  m_lines.pop_front();
  return line;
}

}  // namespace flarm
