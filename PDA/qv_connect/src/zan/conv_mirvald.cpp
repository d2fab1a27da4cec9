/*
 * Turns a raw flight recording into the text of an IGC file. In the recording, marker bytes from
 * 240 up start a record, and its values follow as bytes offset by 33. ScanFlight reads the stream
 * once for the date, the time base and the start pressure altitude, then ConvertRecords replays it
 * from the first byte. Fixes change position and altitude in m_state by small steps, so records
 * have to be applied in stream order; finished text collects in m_lines. Convert joins those lines
 * and appends the raw bytes as hex G lines.
 */
#include "PDA/qv_connect/src/zan/conv_mirvald.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel/atomic_file.h"

namespace {

constexpr uint8_t kMarkerFix = 240;
constexpr uint8_t kMarkerFixFast = 241;
constexpr uint8_t kMarkerPressDown = 242;
constexpr uint8_t kMarkerPressUp = 243;
constexpr uint8_t kMarkerGpsDown = 244;
constexpr uint8_t kMarkerGpsUp = 245;
constexpr uint8_t kMarkerAbsolute = 246;
constexpr uint8_t kMarkerFixOffset = 247;
constexpr uint8_t kMarkerGps = 248;
constexpr uint8_t kMarkerExtended = 249;
constexpr uint8_t kDataExt = 250;  // escape byte of escaped values
constexpr uint8_t kMarkerWind = 251;
constexpr uint8_t kMarkerEvent = 252;
constexpr uint8_t kMarkerUnknown = 253;
constexpr uint8_t kMarkerHeader = 254;
constexpr uint8_t kMarkerEnd = 255;

constexpr size_t kHeaderPayload = 29;
constexpr int kUnitsPerDegree = 14400;  // quarter arc-seconds
constexpr int kSecondsPerDay = 86400;

bool IsMarker(uint8_t b) { return b >= 240 && b != kDataExt; }

std::string Printf(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Header texts from the recorder: nothing that could break an IGC line or its fields.
char CleanChar(int value) {
  if (value < ' ' || value > 'z') return '?';
  switch (value) {
    case '!': case '$': case ',': case '\\': case '^': return '?';
    case '*': return '@';
    default: return static_cast<char>(value);
  }
}

std::string Coordinate(int32_t units, bool longitude) {
  // A minute is 240 units, and the rest is cut, not rounded, to thousandths: 684123 gives 47
  // degrees, 30 minutes and 123 units, which is 512 thousandths, so "4730512N".
  const int32_t a = units < 0 ? -units : units;
  const int degrees = a / kUnitsPerDegree;
  const int rest = a - degrees * kUnitsPerDegree;
  const int minutes = rest / 240;
  const int thousandths = (rest - 240 * minutes) * 1000 / 60 / 4;
  if (longitude) return Printf("%03d%02d%03d%c", degrees, minutes, thousandths, units < 0 ? 'W' : 'E');
  return Printf("%02d%02d%03d%c", degrees, minutes, thousandths, units < 0 ? 'S' : 'N');
}

std::string Altitude(int metres) {
  // The clamp keeps the field at the five characters that the fixed columns of a B line need: -12
  // gives "-0012", 345 gives "00345".
  metres = std::clamp(metres, -9999, 9999);
  if (metres < 0) return Printf("-%4.4d", -metres);
  return Printf("%5.5d", metres);
}

// Mean of two integers, a tie going to the even neighbour.
int MeanToEven(int a, int b) {
  const int sum = a + b;
  const int half = sum >> 1;  // rounded down, also for negative sums
  if (sum % 2 == 0 || half % 2 == 0) return half;
  return half + 1;
}

}  // namespace

// Reads values from the raw bytes; reading past the end marks the reader exhausted (the
// record that needed the bytes is incomplete and dropped).
struct CConvMirvald::Reader {
  const std::vector<uint8_t>& raw;
  size_t pos;
  CConvMirvald& owner;
  bool exhausted = false;

  // The 0 returned past the end is a filler, so callers may read a whole record and then test
  // exhausted once before using the values.
  int Byte() {
    if (pos >= raw.size()) {
      exhausted = true;
      return 0;
    }
    return raw[pos++];
  }
  // One byte from 33 to 239 holds 0 to 206. A byte outside that range is reported through Check
  // but still decoded modulo 256.
  int Plain() {
    const size_t at = pos;
    const int b = Byte();
    if (exhausted) return 0;
    owner.Check(b > 32 && b < 240, "rawData>32 && rawData<240", at);
    return (b - 33) & 0xFF;
  }
  // Covers 0 to 255: values up to 206 fit one byte, larger ones take 250 and a second byte offset
  // by 83. For 255 the bytes are 250 and 82, since 82 - 83 = -1 becomes 255.
  int Escaped() {
    const size_t at = pos;
    const int b = Byte();
    if (exhausted) return 0;
    if (b > 32 && b < 240) return b - 33;
    if (b == kDataExt) {
      const int next = Byte();
      if (exhausted) return 0;
      owner.Check(next > 32 && next < 240, "data > 32 && data <240", at + 1);
      return (next - 83) & 0xFF;
    }
    owner.Check(false, "data > 32 && (data <240 || data == ZAN_DATA_EXT)", at);
    return (b - 33) & 0xFF;
  }
};

void CConvMirvald::Log(int level, const std::string& text) {
  if (m_sink) m_sink(level, text);
}

// Marks the flight damaged without stopping the conversion. Silent in the first pass, because the
// second reads the same records and would report the damage twice.
void CConvMirvald::Check(bool ok, const char* condition, size_t offset) {
  if (ok || m_firstPass) return;
  m_damaged = true;
  Log(100, Printf("assertion failure at byte %zu: %s", offset, condition));
}

void CConvMirvald::Reset() {
  m_state = State{};
  m_header = Header{};
  m_pilot.clear();
  m_gliderType.clear();
  m_compClass.clear();
  m_gliderId.clear();
  m_compId.clear();
  m_lines.clear();
  m_damaged = false;
}

std::filesystem::path CConvMirvald::IgcPathFor(const std::filesystem::path& input) {
  std::string name = input.filename().string();
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return input.parent_path() / (name + ".igc");
}

// Returns false, with igc untouched, when the data is 12 bytes or shorter or does not begin with
// 254. Damage further in still gives true: bad bytes are decoded as they stand, and a cut-off
// record ends the converted lines.
bool CConvMirvald::Convert(const std::vector<uint8_t>& raw, std::string& igc) {
  if (raw.size() <= 12) {
    Log(100, "no valid zan (FILELEN) file");
    return false;
  }
  if (raw[0] != kMarkerHeader) {
    Log(100, "no valid zan (SIGNATURE) file");
    return false;
  }
  ScanFlight(raw);
  ConvertRecords(raw);

  std::string out;
  for (const std::string& line : m_lines) {
    out += line;
    out += "\r\n";
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < raw.size(); ++i) {
    if (i % 32 == 0) out += 'G';
    out += kHex[raw[i] >> 4];
    out += kHex[raw[i] & 15];
    if (i % 32 == 31) out += "\r\n";
  }
  if (raw.size() % 32 != 0) out += "\r\n";
  igc = std::move(out);
  return true;
}

bool CConvMirvald::ConvertToIGC(const std::filesystem::path& input, std::filesystem::path& output) {
  if (output.empty()) output = IgcPathFor(input);
  std::ifstream file(input, std::ios::binary);
  if (!file) {
    Log(100, "cannot open the raw flight " + input.string());
    return false;
  }
  const std::vector<uint8_t> raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    Log(100, "cannot read the raw flight " + input.string());
    return false;
  }
  // The text is complete before the output is touched, so a rejected recording leaves an existing
  // file as it was.
  std::string igc;
  if (!Convert(raw, igc)) {
    Log(100, "no IGC file written for " + input.string());
    return false;
  }
  if (!platform::WriteFileAtomically(output, igc)) {
    Log(100, "cannot write the IGC file " + output.string());
    return false;
  }
  return true;
}

// Collects what the second pass needs from its start, because the record that holds it may come
// after lines that use it. Fix payloads need no skipping: their bytes lie between 33 and 239 and
// match no marker. When a record repeats, the last one wins; when the data ends inside one, the
// values found earlier are kept.
void CConvMirvald::ScanFlight(const std::vector<uint8_t>& raw) {
  Reset();
  m_firstPass = true;
  bool haveDate = false;
  State date;
  int startPressure = 0;
  Reader in{raw, 0, *this};
  while (in.pos < raw.size()) {
    const uint8_t b = raw[in.pos++];
    if (b == kMarkerFix || b == kMarkerFixFast) {
      m_state.timeCounter += 4;
      m_state.timeOffset = 0;
    } else if (b == kMarkerExtended) {
      const int x = in.Plain();
      if (in.exhausted) break;
      const int sub = (x >> 2) & 0x3F;
      m_state.timeOffset = x & 3;
      if (sub == 3) {
        const int hi = in.Escaped();
        const int lo = in.Escaped();
        if (in.exhausted) break;
        // Two values form a signed 16-bit number: 255 and 156 give 65436, and less 65536 that is
        // -100.
        int value = hi * 256 + lo;
        if (hi >= 128) value -= 65536;
        startPressure = std::max(value, -9999);
      } else if (sub == 6 || sub == 7) {
        int v[6];
        for (int& value : v) value = in.Escaped();
        if (in.exhausted) break;
        date = State{};
        date.day = v[0];
        date.month = v[1];
        date.year = v[2];
        date.hour = v[3];
        date.minute = v[4];
        date.second = v[5];
        // The time of day at counter zero. A record for 12:00:02 with offset 2 and the counter at
        // 40 gives 43202 - 2 - 40 = 43160. The second pass starts from there and reaches 43200
        // plus offset 2 at the same record, provided both passes advance the counter on the same
        // markers.
        date.timeOfDayAtZero =
            v[3] * 3600 + v[4] * 60 + v[5] - m_state.timeOffset - m_state.timeCounter;
        haveDate = true;
      }
    }
  }
  Reset();
  m_firstPass = false;
  if (haveDate) {
    m_state.day = date.day;
    m_state.month = date.month;
    m_state.year = date.year;
    m_state.hour = date.hour;
    m_state.minute = date.minute;
    m_state.second = date.second;
    m_state.timeOfDayAtZero = date.timeOfDayAtZero;
  }
  m_state.timeCounter = m_state.timeOfDayAtZero;
  m_state.pressureAlt = startPressure;
  m_state.startPressureAlt = startPressure;
}

// Replays the records into m_state and m_lines. Values are read in full before a line is written,
// so a record cut off by the end of the data adds none and ends the pass, while earlier lines
// stay.
void CConvMirvald::ConvertRecords(const std::vector<uint8_t>& raw) {
  Reader in{raw, 0, *this};
  while (in.pos < raw.size()) {
    const size_t markerPos = in.pos;
    const uint8_t b = raw[in.pos++];
    if (!IsMarker(b)) continue;
    switch (b) {
      case kMarkerFix:
      case kMarkerFixFast: {
        const int s = in.Plain();
        int p[4];
        for (int& v : p) v = in.Plain();
        if (in.exhausted) return;
        m_state.timeCounter += 4;
        m_state.timeOffset = 0;
        // A plain value ends at 206, so marker 241 carries the airspeeds from there up: 14 means
        // 220.
        m_state.airspeed = s + (b == kMarkerFixFast ? 206 : 0);
        ApplyPositionBlock(p);
        WriteFix();
        break;
      }
      // A fix moves pressure altitude by -25 to 26 and GPS altitude by -200 to 208; these four
      // records add the coarse steps for larger changes.
      case kMarkerPressDown: m_state.pressureAlt -= 25; break;
      case kMarkerPressUp: m_state.pressureAlt += 25; break;
      case kMarkerGpsDown: m_state.gpsAlt -= 200; break;
      case kMarkerGpsUp: m_state.gpsAlt += 200; break;
      case kMarkerAbsolute: {
        int v[8];
        for (int& value : v) value = in.Plain();
        if (in.exhausted) return;
        // Four groups of 6 bits make a 24-bit signed number: 63, 63, 63, 56 give 16777208, and
        // less 0x1000000 that is -8. The result replaces the summed position, and later fixes step
        // on from it.
        auto build = [](const int* q) {
          int32_t c = (q[0] << 18) + (q[1] << 12) + (q[2] << 6) + q[3];
          if (c > 0x800000) c -= 0x1000000;
          return c;
        };
        m_state.latitude = build(v);
        m_state.longitude = build(v + 4);
        break;
      }
      case kMarkerFixOffset: {
        const int t = in.Plain();
        const int s = in.Plain();
        int p[4];
        for (int& v : p) v = in.Plain();
        if (in.exhausted) return;
        // The counter stays put, since these are extra fixes 0 to 3 seconds after the last regular
        // one. For t = 6 the offset is 2 and the bit worth 4 adds 206 to the airspeed.
        m_state.timeOffset = t & 3;
        m_state.airspeed = s + ((t & 4) ? 206 : 0);
        ApplyPositionBlock(p);
        WriteFix();
        break;
      }
      case kMarkerGps: {
        const int g = in.Escaped();
        if (in.exhausted) return;
        m_state.gpsFlag = (g >> 7) & 1;
        m_state.gpsValue = g & 0x7F;
        break;
      }
      case kMarkerExtended:
        HandleExtended(in, markerPos);
        if (in.exhausted) return;
        break;
      case kMarkerWind: {
        // The first value is read to reach the other two and is not used. Direction is stored
        // halved, so 135 means 270.
        in.Escaped();
        const int speed = in.Escaped();
        const int direction = in.Escaped() * 2;
        if (in.exhausted) return;
        m_lines.push_back(Printf("K%6.6s%03d%03d", TimeText().c_str(), direction, speed));
        break;
      }
      case kMarkerEvent: Log(200, "ZAN_SR_EVT(252) ignored"); break;
      case kMarkerUnknown: Log(200, Printf("%6.6zu unknown command %d", markerPos, b)); break;
      case kMarkerHeader:
        HandleHeader(in);
        if (in.exhausted) return;
        break;
      // Conversion stops here even when bytes follow; Convert still puts those into the hex lines.
      case kMarkerEnd:
        if (markerPos + 1 != raw.size()) Log(200, "ATTENTION: found EOF before end of file");
        return;
      default: break;
    }
  }
}

// The payload is raw text, not values offset by 33, so it is copied straight from the buffer and
// needs its own length test. Convert insists on a header marker as the first byte, so the fields
// are set before a pilot record prints them.
void CConvMirvald::HandleHeader(Reader& in) {
  const size_t start = in.pos;
  if (start + kHeaderPayload > in.raw.size()) {
    in.pos = in.raw.size();
    in.exhausted = true;
    return;
  }
  auto text = [&](size_t from, size_t count) {
    return std::string(reinterpret_cast<const char*>(in.raw.data() + start + from), count);
  };
  m_header.deviceType = text(7, 5);
  m_header.version = text(14, 4);
  in.pos = start + kHeaderPayload;
  if (m_header.deviceType == "GP940") {
    m_header.hardware = 'A';
    m_header.firmware = m_header.version;
    m_header.gpsReceiver = "Motorola,VP ONCORE,8,30000";
    m_header.pressureSensor = "Motorola,MPX100A,10000";
    m_header.frType = "MIRVALD GP940";
  } else {
    m_header.hardware = m_header.version.substr(0, 1);
    m_header.firmware = m_header.version.substr(2, 2);
    m_header.gpsReceiver = "Garmin,GPS25,12,30000";
    m_header.pressureSensor = "Intersema,MS5534A,10000";
    m_header.frType = "MIRVALD/SDI GP941";
  }
}

void CConvMirvald::HandleExtended(Reader& in, size_t markerPos) {
  const int x = in.Plain();
  if (in.exhausted) return;
  // x = 14 gives sub 3 and offset 2. The offset is set whatever the sub code, so it also times the
  // line that the record itself writes.
  const int sub = (x >> 2) & 0x3F;
  m_state.timeOffset = x & 3;
  switch (sub) {
    case 2: HandlePilotRecord(in); break;
    case 3:  // start pressure altitude: taken in the first pass
      in.Escaped();
      in.Escaped();
      break;
    case 4: {
      int b[24];
      for (int& v : b) v = in.Escaped();
      if (!in.exhausted) HandleTask(b);
      break;
    }
    case 5: {
      const int value = in.Escaped();
      if (!in.exhausted) HandleStatus(value);
      break;
    }
    case 6:
    case 7:  // date and time of day: taken in the first pass
      for (int i = 0; i < 6; ++i) in.Escaped();
      break;
    case 8: {
      const int value = in.Escaped();
      if (!in.exhausted && value == 1) HandleEvent();
      break;
    }
    case 9: {
      std::string lines[2];
      for (int i = 0; i < 128; ++i) {
        const size_t at = in.pos;
        const int c = in.Escaped();
        if (in.exhausted) return;
        Check(c >= 0 && c <= 0xF, "c>=0 && c<=0xF", at);
        lines[i / 64] += Printf("%1.1X", c);
      }
      m_lines.push_back("G" + lines[0]);
      m_lines.push_back("G" + lines[1]);
      break;
    }
    default: Log(200, Printf("%6.6zu unknown FDR command %d", markerPos, sub)); break;
  }
}

// Reads the record into locals and writes the opening lines of the IGC text; the members change
// once the record proves complete. The date comes from the first pass and the device fields from
// HandleHeader, so both have to run earlier.
void CConvMirvald::HandlePilotRecord(Reader& in) {
  char serial[4] = {};
  for (int i = 0; i < 3; ++i) {
    const int v = in.Escaped();
    serial[i] = v > 31 ? static_cast<char>(v) : '-';
  }
  for (int i = 0; i < 5; ++i) in.Escaped();
  auto text = [&](int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += CleanChar(in.Escaped());
    return s;
  };
  // The reads rely on the declarators being evaluated from left to right, which is the order of
  // the fields in the stream.
  std::string pilot = text(40), type = text(40), compClass = text(40), gliderId = text(10), compId = text(10);
  if (in.exhausted) return;
  m_header.serial = serial;
  m_pilot = pilot;
  m_gliderType = type;
  m_compClass = compClass;
  m_gliderId = gliderId;
  m_compId = compId;
  const State& s = m_state;
  m_lines.push_back(Printf("AZAN%3.3s %s V%s", m_header.serial.c_str(), m_header.frType.c_str(),
                           m_header.version.c_str()));
  m_lines.push_back(Printf("HFDTE%02d%02d%02d", s.day, s.month, s.year));
  m_lines.push_back("HFFXA050");
  m_lines.push_back("HFPLT Pilot             :" + m_pilot);
  m_lines.push_back("HFGTY Glider type       :" + m_gliderType);
  m_lines.push_back("HFGID Glider ID         :" + m_gliderId);
  m_lines.push_back("HFDTM100 GPS Datum      :WGS84");
  m_lines.push_back("HFRFW Firmware Version  :" + m_header.firmware);
  m_lines.push_back("HFRHW Hardware version  :" + m_header.hardware);
  m_lines.push_back("HFFTY FR Type           :" + m_header.frType);
  m_lines.push_back("HFGPS                   :" + m_header.gpsReceiver);
  m_lines.push_back("HFPRS Press Alt Sensor  :" + m_header.pressureSensor);
  m_lines.push_back("HFCCL Competition Class :" + m_compClass);
  m_lines.push_back("HFCID Competition ID    :" + m_compId);
  // Names the columns that WriteFix fills after the altitudes: airspeed in 36 to 38, noise in 39
  // to 41. A change to the widths of the B line has to be matched here, and one to the K line in
  // the J line below.
  m_lines.push_back("I023638IAS3941ENL");
  m_lines.push_back("J020810WDI1113WVE");
}

// Builds a task from successive records. A first value of 128 starts over with the declaration
// date and time. The next record gives the number of points and the flight date and is itself the
// first point; later ones add a point each. Lines are written when the last point is in, so an
// incomplete task leaves none.
void CConvMirvald::HandleTask(const int b[24]) {
  TaskState& t = m_state.task;
  if (b[0] == 128) {
    t = TaskState{};
  } else {
    ++t.recordCount;
  }
  if (t.recordCount == 0) {
    t.declDate[0] = b[1], t.declDate[1] = b[2], t.declDate[2] = b[3];
    t.declTime[0] = b[4], t.declTime[1] = b[5], t.declTime[2] = b[6];
    return;
  }
  if (t.recordCount == 1) {
    t.points = std::min(b[0], 20);
    t.flightDate[0] = b[1], t.flightDate[1] = b[2], t.flightDate[2] = b[3];
  }
  if (t.recordCount > t.points) return;
  std::string name;
  for (int i = 4; i < 16; ++i) name += CleanChar(b[i]);
  t.lines[t.recordCount - 1] =
      Printf("C%02d%02d%03d%c%03d%02d%03d%c %12.12s", b[16], b[17], b[18] * 1000 / 60, b[19] ? 'S' : 'N', b[20],
             b[21], b[22] * 1000 / 60, b[23] ? 'W' : 'E', name.c_str());
  if (t.recordCount == t.points) {
    // The count leaves out takeoff, start, finish and landing, so 6 points give 02.
    m_lines.push_back(Printf("C%02d%02d%02d%02d%02d%02d%02d%02d%02d0001%02d", t.declDate[0], t.declDate[1],
                             t.declDate[2], t.declTime[0], t.declTime[1], t.declTime[2], t.flightDate[0],
                             t.flightDate[1], t.flightDate[2], std::max(t.points - 4, 0)));
    for (int i = 0; i < t.points; ++i) m_lines.push_back(t.lines[i]);
  }
}

// Writes a status line and tracks power: while powerOff is set, WriteFix drops the fixes of
// recorders other than the GP940. An unlisted value marks the flight damaged, leaves the power
// state alone and is written with its number.
void CConvMirvald::HandleStatus(int value) {
  const char* text = nullptr;
  switch (value) {
    case 2: text = "PowerOn"; m_state.powerOff = 0; break;
    case 12: text = "PowerOff"; m_state.powerOff = 1; break;
    case 22: text = "TimeOut"; m_state.powerOff = 1; break;
    case 32: text = "PFI"; m_state.powerOff = 0; break;
    default: break;
  }
  std::string status;
  if (text) {
    status = text;
  } else {
    Check(false, "false", 0);
    Log(100, Printf("illegal status %d", value));
    status = Printf("Status%d", value);
  }
  m_lines.push_back(Printf("LZAN %s %s", TimeText().c_str(), status.c_str()));
}

void CConvMirvald::HandleEvent() {
  // The event belongs to the fix just written: it takes that fix's time and stands before it.
  // Without a fix as the last line it takes the current time and is appended.
  if (!m_lines.empty() && m_lines.back().size() >= 7 && m_lines.back()[0] == 'B') {
    const std::string time = m_lines.back().substr(1, 6);
    // The fix stays the last line, so a second press for it lands after the first and still before
    // the fix.
    m_lines.insert(m_lines.end() - 1, "E" + time + "PEV MARKER BUTTON PRESSED");
  } else {
    m_lines.push_back('E' + TimeText() + "PEV MARKER BUTTON PRESSED");
  }
}

// Unpacks values that hold a step and a part of another field. p[0] = 130 gives 130 % 52 - 25 = 1
// metre up and 130 / 52 = 2; p[1] = 77 gives no GPS change and 1, so the noise level is 4 * 2 + 1
// = 9. p[2] = 150 moves latitude by -4 units with validity 1. p[3] holds the longitude step alone.
void CConvMirvald::ApplyPositionBlock(const int p[4]) {
  m_state.pressureAlt += (p[0] % 52) - 25;
  m_state.gpsAlt += 8 * (p[1] % 52) - 200;
  m_state.latitude += (p[2] % 104) - 50;
  m_state.validity = p[2] / 104;
  m_state.longitude += p[3] - 100;
  m_state.enl = 4 * (p[0] / 52) + (p[1] / 52);
  Check(m_state.enl < 16, "d_pos.enl < 16", 0);
}

// Expands the 4-bit level to a finer value. Below 8, two fixes share one number: one stores its
// level and gets the mean of the last two results, the next supplies the upper part, so 3 then 5
// give 3 + 4 * 5 = 23. The toggle flips on each call, so the pairing holds with exactly one call
// per fix.
int CConvMirvald::NoiseValue() {
  State& s = m_state;
  s.noiseToggle ^= 1;
  int value;
  if (s.enl == 15) {
    value = 250;
  } else if (s.enl >= 8) {
    value = 32 * s.enl - 225 + s.gpsValue;
  } else if (s.noiseToggle) {
    value = s.storedEnl + 4 * s.enl;
  } else {
    s.storedEnl = s.enl;
    return MeanToEven(s.noiseLast, s.noisePrevious);
  }
  s.noisePrevious = s.noiseLast;
  s.noiseLast = value;
  return value;
}

std::string CConvMirvald::TimeText() const {
  int t = m_state.timeCounter + m_state.timeOffset;
  // The counter may run past midnight or start before it: 86402 gives 000002 and -10 gives 235950.
  t %= kSecondsPerDay;
  if (t < 0) t += kSecondsPerDay;
  return Printf("%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
}

void CConvMirvald::WriteFix() {
  State& s = m_state;
  // Comes before the powerOff return because dropped fixes also have to move the toggle and the
  // history on.
  const int noise = NoiseValue();
  s.noiseWritten = noise;
  const bool gp940 = m_header.deviceType == "GP940";
  int enl;
  // Level 4 gives 100 on a GP940 and 240 on other recorders before version 2.03. Later ones use
  // the expanded noise, where 250 would give 1000 and is held at 999 to fit three columns.
  // Versions are compared as text, which suits the four-character form.
  if (gp940) {
    enl = s.enl < 4 ? s.enl * 10 : s.enl * 25;
  } else if (m_header.version < std::string("2.03")) {
    enl = s.enl < 4 ? s.enl * 30 : s.enl * 60;
  } else {
    enl = std::min(4 * noise, 999);
  }
  if (s.powerOff && !gp940) return;
  // The line shows 0 without the flag or with a zero value, while the summed altitude in the state
  // is kept for later fixes.
  const int gpsAlt = (s.gpsFlag && s.gpsValue != 0) ? s.gpsAlt : 0;
  m_lines.push_back(Printf("B%s%s%s%c%s%s%03d%03d", TimeText().c_str(), Coordinate(s.latitude, false).c_str(),
                           Coordinate(s.longitude, true).c_str(), s.validity == 1 ? 'A' : 'V',
                           Altitude(s.pressureAlt).c_str(), Altitude(gpsAlt).c_str(), s.airspeed, enl));
}
