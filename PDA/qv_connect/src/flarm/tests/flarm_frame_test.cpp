// The FLARM byte layer: CRC, escapes, frame layout, the frame and line collectors, the
// record info of the flight list and the values allowed into a setting sentence.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/common/ser_error.h"
#include "PDA/qv_connect/src/flarm/flarm_flight_book.h"
#include "PDA/qv_connect/src/flarm/flarm_frame.h"
#include "PDA/qv_connect/src/flarm/ser_int_flarm.h"

namespace {

using flarm::Bytes;

// Builds a byte string from numbers. Taking int spares a cast for values such as crc >> 8, and
// unlike a text literal the list may hold zero bytes anywhere.
Bytes Hex(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// The collectors take unsigned bytes, while the tests keep their data in strings of char; the cast
// changes the view and not the bytes.
void Feed(flarm::FlarmFrameCollector& c, const Bytes& bytes) {
  c.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
void Feed(flarm::FlarmLineCollector& c, const std::string& bytes) {
  c.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// 0x31C3 is the published check value of this CRC for the digits 1 to 9. The empty input returns
// the starting value 0, which is why a CRC can be continued by passing in the earlier result.
TEST(FlarmCrcTest, IsTheXmodemCrc) {
  EXPECT_EQ(flarm::FlarmCrc16("123456789"), 0x31C3);
  EXPECT_EQ(flarm::FlarmCrc16(""), 0x0000);
  // Running on from a part gives the same as the whole.
  EXPECT_EQ(flarm::FlarmCrc16("6789", flarm::FlarmCrc16("12345")), 0x31C3);
}

// A start byte inside a frame would look like a new frame, so 0x73 travels as 0x78 0x31, and the
// escape byte 0x78 as 0x78 0x55. The codes 0x31 and 0x55 have a meaning only after 0x78 and
// otherwise go out as they are.
TEST(FlarmFrameTest, EscapesOnlyTheStartAndEscapeBytes) {
  EXPECT_EQ(flarm::FlarmEscape(Hex({0x73})), Hex({0x78, 0x31}));
  EXPECT_EQ(flarm::FlarmEscape(Hex({0x78})), Hex({0x78, 0x55}));
  EXPECT_EQ(flarm::FlarmEscape(Hex({0x01, 0x31, 0x55, 0x72, 0x79})), Hex({0x01, 0x31, 0x55, 0x72, 0x79}));
}

TEST(FlarmFrameTest, AFrameCountsItsBytesBeforeEscaping) {
  // Select record 0x73, sequence 0x0278: the payload byte and the sequence's low byte are
  // each sent as two bytes, but the length is 9 and the CRC runs over the plain bytes.
  const Bytes wire = flarm::BuildFlarmFrame(0x0278, flarm::kMsgSelectRecord, Hex({0x73}));
  // The six header bytes with the low byte first in each pair: length 9, then a 1, sequence 0x0278
  // and message type 0x20. The length is these 6 bytes plus 2 of CRC and 1 of payload.
  const Bytes plain = Hex({0x09, 0x00, 0x01, 0x78, 0x02, 0x20});
  const uint16_t crc = flarm::FlarmCrc16(plain + Hex({0x73}));
  // The leading start byte stays outside the escaping, or the receiver would not recognise it. The
  // CRC stands between header and payload, low byte first, although it covers both.
  Bytes expected = Hex({0x73}) + flarm::FlarmEscape(plain + Hex({crc & 0xFF, crc >> 8, 0x73}));
  EXPECT_EQ(wire, expected);
  EXPECT_EQ(wire.size(), 1u + 9u + 2u);
  EXPECT_EQ(wire.substr(0, 7), Hex({0x73, 0x09, 0x00, 0x01, 0x78, 0x55, 0x02}));
}

// The index is not a plain count: 38400 has 4, with 3 left out, and both 115200 and automatic fall
// back to 2, the index of 19200.
TEST(FlarmFrameTest, BaudIndexOfEveryCode) {
  const std::pair<int, int> cases[] = {{kBaud4800, 0},  {kBaud9600, 1},   {kBaud19200, 2}, {kBaud38400, 4},
                                       {kBaud57600, 5}, {kBaud115200, 2}, {kBaudAuto, 2}};
  for (const auto& [code, index] : cases) EXPECT_EQ(flarm::FlarmBaudCode(code), index) << code;
}

// Frame a is full of start and escape bytes ('x' is itself 0x78), so with pieces of one byte an
// escape pair is split between two calls, and the collector must remember the half it has. The
// length 12 is 8 bytes of header and CRC plus 4 of payload, of which the first two are the
// acknowledged sequence.
TEST(FlarmFrameCollectorTest, TakesFramesWholeOrInAnyPieces) {
  const Bytes a = flarm::BuildFlarmFrame(0x7373, flarm::kMsgAck, Hex({0x73, 0x73, 0x78, 'x'}));
  const Bytes b = flarm::BuildFlarmFrame(5, flarm::kMsgAck, Hex({5, 0, 'y'}));
  for (size_t piece : {size_t(1), size_t(3), a.size() + b.size()}) {
    SCOPED_TRACE(piece);
    flarm::FlarmFrameCollector c;
    const Bytes wire = Hex({0x00, 0x11}) + a + b;  // line noise before the first start byte
    for (size_t at = 0; at < wire.size(); at += piece) Feed(c, wire.substr(at, piece));
    ASSERT_FALSE(c.Empty());
    flarm::FlarmFrame f = c.Pop();
    EXPECT_EQ(f.sequence, 0x7373);
    EXPECT_EQ(f.type, flarm::kMsgAck);
    EXPECT_EQ(f.length, 12);
    EXPECT_EQ(f.AckedSequence(), 0x7373);
    EXPECT_EQ(f.AckData(), Hex({0x78, 'x'}));
    ASSERT_FALSE(c.Empty());
    EXPECT_EQ(c.Pop().AckData(), "y");
    EXPECT_TRUE(c.Empty());
  }
}

// Every case feeds the damaged bytes and the good frame in one go, then expects exactly one frame.
// The collector must find its footing again at the next start byte without handing out the damage.
TEST(FlarmFrameCollectorTest, DropsEveryDamagedFrameAndKeepsTheNextGoodOne) {
  const Bytes good = flarm::BuildFlarmFrame(9, flarm::kMsgAck, Hex({9, 0, 'o', 'k'}));
  Bytes flippedPayload = good;
  flippedPayload[flippedPayload.size() - 1] ^= 0x01;
  Bytes flippedCrc = good;
  // With nothing escaped ahead of it, offset 7 is the low CRC byte: one start byte and six header
  // bytes come before it. The payload begins at offset 9, where the bad escape goes in.
  flippedCrc[7] ^= 0x40;
  Bytes badEscape = good;
  badEscape.insert(9, Hex({0x78, 0x20}));
  const struct {
    const char* name;
    Bytes damaged;
  } cases[] = {
      {"payload bit flipped", flippedPayload},
      {"CRC bit flipped", flippedCrc},
      {"escape followed by neither 0x31 nor 0x55", badEscape},
      {"cut short by the next start byte", good.substr(0, good.size() - 2)},
      {"too short to hold a header", Hex({0x73, 0x05, 0x00, 0x01})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flarm::FlarmFrameCollector collector;
    Feed(collector, c.damaged + good);
    ASSERT_FALSE(collector.Empty());
    EXPECT_EQ(collector.Pop().AckData(), "ok");
    EXPECT_TRUE(collector.Empty());
  }
}

// The length bytes announce 65535 bytes but only 5000 follow. None of them may be delivered, and
// the frame after them must come out whole.
TEST(FlarmFrameCollectorTest, AFrameThatNeverEndsIsDroppedAt4096Bytes) {
  flarm::FlarmFrameCollector c;
  Feed(c, Hex({0x73, 0xFF, 0xFF}) + Bytes(5000, 'a') + flarm::BuildFlarmFrame(1, flarm::kMsgAck, Hex({1, 0, 'z'})));
  ASSERT_FALSE(c.Empty());
  EXPECT_EQ(c.Pop().AckData(), "z");
  EXPECT_TRUE(c.Empty());
}

std::vector<std::string> Lines(const std::string& bytes) {
  flarm::FlarmLineCollector c;
  Feed(c, bytes);
  std::vector<std::string> out;
  while (!c.Empty()) out.push_back(c.Pop());
  return out;
}

// A CR completes a line, but the next one opens only after CR and LF together. In
// "$A\r$B\r\n$C\r\n" the collector therefore delivers $A, passes over $B and takes $C. An LF
// without CR inside a line is kept as text.
TEST(FlarmLineCollectorTest, LinesStartAtADollarAfterCrLfAndLoseTheirChecksum) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"two answers", "$PFLAC,A,SER,12*3F\r\n$PFLAP,A,7\r\n", {"$PFLAC,A,SER,12", "$PFLAP,A,7"}},
      {"noise before the first dollar", "xx$PFLAU,1\r\n", {"$PFLAU,1"}},
      {"a dollar inside a line is dropped", "$PFLAC,A,$X\r\n", {"$PFLAC,A,X"}},
      {"a line not after CR LF is ignored", "$A\r$B\r\n$C\r\n", {"$A", "$C"}},
      {"LF alone does not make ready", "$A\r\n$B\n$C\r\n", {"$A", "$B\nC"}},
      {"an open line at the end is kept back", "$A\r\n$B", {"$A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.name;
}

// The dollar and 509 letters fill the first 510 places. Each further byte overwrites the 511th, so
// the closing Z is what remains there.
TEST(FlarmLineCollectorTest, ALongLineKeepsItsFirst510CharactersAndTheLastByte) {
  std::string body(600, 'a');
  body.back() = 'Z';
  const std::vector<std::string> lines = Lines("$" + body + "\r\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 511u);
  EXPECT_EQ(lines[0], "$" + std::string(509, 'a') + "Z");
}

// The end is start plus duration with carries: 10:20:30 and 02:45:40 make 70 seconds and 65
// minutes, which become 13:06:10. A sum past 24 hours wraps to the early hours.
TEST(FlarmFlightBookTest, RecordInfoFieldsAndTheEndTime) {
  const struct {
    const char* info;
    int end[3];
  } cases[] = {
      {"6CHG7A01.IGC|2026-06-17|10:20:30|02:45:40|Anna|D-1234|x", {13, 6, 10}},
      {"a|2026-06-17|23:30:00|01:15:00|||", {0, 45, 0}},  // past midnight: same date
      {"a|2026-06-17|12:59:59|00:00:01|||", {13, 0, 0}},
  };
  for (const auto& c : cases) {
    flarm::FlarmFlightBookEntry e;
    flarm::ParseFlarmRecordInfo(3, c.info, e);
    EXPECT_EQ(e.record, 3);
    EXPECT_EQ(e.year * 10000 + e.month * 100 + e.day, 20260617) << c.info;
    EXPECT_EQ(e.endHour, c.end[0]) << c.info;
    EXPECT_EQ(e.endMinute, c.end[1]) << c.info;
    EXPECT_EQ(e.endSecond, c.end[2]) << c.info;
  }
  flarm::FlarmFlightBookEntry e;
  // Over-long fields are cut and not refused: the file name after 14 characters, a text after 99.
  // A text that the record information lacks stays empty.
  flarm::ParseFlarmRecordInfo(0, "A-VERY-LONG-FILENAME.IGC|2026-01-02|07:08:09|00:00:00|" + std::string(120, 'p') + "|s",
                              e);
  EXPECT_EQ(e.fileName, "A-VERY-LONG-FI");
  EXPECT_EQ(e.startHour * 10000 + e.startMinute * 100 + e.startSecond, 70809);
  EXPECT_EQ(e.texts[0], std::string(99, 'p'));
  EXPECT_EQ(e.texts[1], "s");
  EXPECT_EQ(e.texts[2], "");
}

// Comma, asterisk, dollar, CR and LF are removed without a replacement, while blanks and other
// signs stay. "Berg, Anna" thus keeps its single blank.
TEST(FlarmSentenceTest, ValuesLoseWhatWouldEndOrSplitTheSentence) {
  EXPECT_EQ(CSerIntFLARM::SentenceSafe(L"Berg, Anna*$\r\nX"), L"Berg AnnaX");
  EXPECT_EQ(CSerIntFLARM::SentenceSafe(L"D-KXYZ #1 (18m)"), L"D-KXYZ #1 (18m)");
}

}  // namespace
