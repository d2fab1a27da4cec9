// The security code of the KLMN/F files and the warning lines for fixes not known to be
// relative to WGS84. The folding step, the start value, the event bytes and the miniature
// encoding are this library's own; a recorder that writes files for it must use the same.
#include <cstdio>
#include <cstring>
#include <new>

#include "igc/XJQ/klmnf_declaration.h"

namespace {

// Miniature barograph encoding: altitudes as 12-bit counts of 5 m above the floor; the
// highest count stands for a GPS altitude that is not valid.
constexpr int kMiniatureFloor = -1000;
// A count is (altitude + 1000) / 5, so 0 m gives 200, and the highest usable count, 4094, covers
// 19470 to 19474 m.
constexpr int kMiniatureStep = 5;
constexpr int kMiniatureInvalid = 0xFFF;
// Mixed where an event with a code below kGcn has no position, so that its absence still enters
// the code.
constexpr uint8_t kNoPositionMarker = 0xFF;
constexpr int kGcn = 4, kGdc = 5;

}  // namespace

// Works as an 8-bit CRC, high bit first, with polynomial 0x31 and start value 0xA5. The correction
// goes in high byte first, and through an unsigned copy, so a negative one has defined bytes: -1
// gives four times 0xFF.
uint8_t LXJQTCheckByte(int month, int hour, int minute, int32_t utcCorrection) {
  uint32_t u = uint32_t(utcCorrection);
  uint8_t check = 0xA5;
  const uint8_t bytes[] = {uint8_t(month), uint8_t(hour), uint8_t(minute), uint8_t(u >> 24),
                           uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
  for (uint8_t b : bytes) {
    check ^= b;
    // For month 1 the first round starts from 0xA5 ^ 0x01 = 0xA4; its top bit is set, so it
    // becomes 0x48 ^ 0x31 = 0x79.
    for (int i = 0; i < 8; ++i) check = uint8_t(check & 0x80 ? (check << 1) ^ 0x31 : check << 1);
  }
  return check;
}

tDTimeRangeList::~tDTimeRangeList() {
  while (head_) {
    tDTTimeRange* next = head_->next;
    delete head_;
    head_ = next;
  }
}

// Extends the last run while it is open, otherwise appends a new one. A failed allocation throws
// before any link changes, so the list stays intact.
void tDTimeRangeList::Add(const KDateTime& at) {
  if (tail_ && !tail_->closed) {
    ++tail_->count;
    tail_->last = at;
    return;
  }
  tDTTimeRange* range = new (std::nothrow) tDTTimeRange;
  if (!range) throw tString("tDTimeRangeList::Add: cannot allocate tDTTimeRange");
  range->count = 1;
  range->first = range->last = at;
  (tail_ ? tail_->next : head_) = range;
  // Moves only after the old tail has been linked to the new run; the other way round, the run
  // would point to itself.
  tail_ = range;
}

// Ends the current run so that the next Add starts another; on an empty list it does nothing.
void tDTimeRangeList::Close() {
  if (tail_) tail_->closed = true;
}

// Runs the byte through all eight state bytes, each passing a carry to the next, so the result
// depends on the order of the calls as well as on the bytes.
void KLMNFValidator::MixSecurityByte(uint8_t byte) {
  uint8_t carry = byte;
  for (int i = 0; i < 8; ++i) {
    // Modulo 256 the odd factor can be undone, so two different states stay different when the
    // same byte is mixed into both.
    security_[i] = uint8_t(security_[i] * 167 + carry + 0x5B + i);
    // The two shifts together rotate the old carry right by one bit: 0x01 becomes 0x80.
    carry = uint8_t(security_[i] ^ (carry >> 1) ^ (carry << 7));
  }
}

// High byte first, and only the low 16 bits count: 1234 (0x04D2) is mixed as 0x04, 0xD2.
void KLMNFValidator::MixSecurityWord(int value) {
  MixSecurityByte(uint8_t((value >> 8) & 0xFF));
  MixSecurityByte(uint8_t(value & 0xFF));
}

void KLMNFValidator::MixDateTime(const KDateTime& at) {
  for (int v : {at.date.year, at.date.month, at.date.day, at.time.hour, at.time.minute, at.time.second})
    MixSecurityByte(uint8_t(v));
}

void KLMNFValidator::MixPosition(const KPosition& p) {
  // A position with all coordinates zero counts as quadrant 0, whatever hemisphere letters came
  // with it.
  MixSecurityByte(uint8_t(p.IsNull() ? 0 : p.quadrant));
  MixSecurityByte(uint8_t(p.latDegrees));
  MixSecurityWord(p.latMinutes);
  MixSecurityByte(uint8_t(p.lonDegrees));
  MixSecurityWord(p.lonMinutes);
}

// Needs declaration_ to be set; the caller tests it.
void KLMNFValidator::MixDeclaration() {
  const Declaration& d = *declaration_;
  MixSecurityByte(d.flags);
  for (int i = 0; i < d.pointCount; ++i) {
    // The name as six characters, blank-padded.
    size_t length = strnlen(d.points[i].name, 6);
    for (size_t c = 0; c < 6; ++c) MixSecurityByte(uint8_t(c < length ? d.points[i].name[c] : ' '));
    MixPosition(d.points[i].position);
  }
  MixDateTime(d.dateTime);
  for (char c : d.text) MixSecurityByte(uint8_t(c));
}

void KLMNFValidator::MixStandardFix(const KDateTime& at, int pressure, bool hasPosition, const KPosition& position,
                                    bool gpsValid, int gps) {
  // The division drops the last digit: 1234 is mixed as 123. A missing position or GPS altitude
  // adds no bytes at all here, unlike in the miniature form.
  MixSecurityWord(pressure / 10);
  MixSecurityByte(uint8_t(at.time.hour));
  MixSecurityByte(uint8_t(at.time.minute));
  MixSecurityByte(uint8_t(at.time.second));
  if (hasPosition) MixPosition(position);
  if (gpsValid) MixSecurityWord(gps / 10);
  if (eventPending_) MixSecurityByte(uint8_t(eventCode_));
}

void KLMNFValidator::MixMiniatureFix(const KDateTime& at, int pressure, bool hasPosition, const KPosition& position,
                                     bool gpsValid, int gps) {
  if (gpsValid && !hasPosition) throw tFileError("Miniature barograph sample has GPS altitude but no position");
  int pressureCount = (pressure - kMiniatureFloor) / kMiniatureStep;
  // The altitude itself is tested because division rounds towards zero: -1003 would give -3 / 5 =
  // 0 and pass as a count. At the top, 19475 gives 4095 and is refused.
  if (pressure < kMiniatureFloor || pressureCount >= kMiniatureInvalid)
    throw tFileError("Miniature barograph pressure altitude out of range");
  // An event sample has its own form and returns early: it mixes no GPS altitude and leaves
  // previousMiniature_ alone, so the next plain sample is still compared with the last plain one.
  if (eventPending_) {
    if ((eventCode_ == kGcn || eventCode_ == kGdc) && hasPosition)
      throw tFileError("Lat/long not appropriate to event type");
    MixSecurityByte(uint8_t(0xE0 + eventCode_));
    MixDateTime(at);
    MixSecurityWord(pressureCount);
    if (eventCode_ < kGcn) {
      if (hasPosition)
        MixPosition(position);
      else
        MixSecurityByte(kNoPositionMarker);
    }
    return;
  }
  int gpsCount = kMiniatureInvalid;
  if (gpsValid) {
    gpsCount = (gps - kMiniatureFloor) / kMiniatureStep;
    // Unlike the pressure altitude, a GPS altitude out of range is clamped. The upper limit is
    // 4094, so a valid altitude never turns into the invalid count 4095.
    if (gpsCount < 0) gpsCount = 0;
    if (gpsCount >= kMiniatureInvalid) gpsCount = kMiniatureInvalid - 1;
  }
  uint8_t header = hasPosition ? 1 : 0;
  if (hasPosition) {
    if (position.quadrant & 2) header |= 2;
    const KPosition& was = previousMiniature_;
    // Only parts that differ from the previous position are mixed, and header bits 2 to 6 tell
    // which; the first position has them all.
    bool first = !previousMiniatureSet_;
    bool latDeg = first || was.latDegrees != position.latDegrees;
    // The low byte of the minutes is always mixed, the high byte only on change: from 1234 to 1279
    // it stays 4, at 1280 it becomes 5.
    bool latHigh = first || (was.latMinutes >> 8) != (position.latMinutes >> 8);
    bool lonDeg = first || was.lonDegrees != position.lonDegrees;
    bool lonHigh = first || (was.lonMinutes >> 8) != (position.lonMinutes >> 8);
    bool south = first || (was.quadrant & 1) != (position.quadrant & 1);
    header |= uint8_t((latDeg ? 4 : 0) | (latHigh ? 8 : 0) | (lonDeg ? 16 : 0) | (lonHigh ? 32 : 0) | (south ? 64 : 0));
    MixSecurityByte(header);
    if (south) MixSecurityByte(uint8_t(position.quadrant & 1));
    if (latDeg) MixSecurityByte(uint8_t(position.latDegrees));
    if (latHigh) MixSecurityByte(uint8_t(position.latMinutes >> 8));
    MixSecurityByte(uint8_t(position.latMinutes & 0xFF));
    if (lonDeg) MixSecurityByte(uint8_t(position.lonDegrees));
    if (lonHigh) MixSecurityByte(uint8_t(position.lonMinutes >> 8));
    MixSecurityByte(uint8_t(position.lonMinutes & 0xFF));
    MixSecurityByte(uint8_t(pressureCount >> 4));
    // Two 12-bit counts share three bytes: pressure 200 (0x0C8) with GPS 0xFFF gives 0x0C, 0x8F,
    // 0xFF.
    MixSecurityByte(uint8_t((pressureCount & 0xF) << 4 | gpsCount >> 8));
    MixSecurityByte(uint8_t(gpsCount & 0xFF));
    // Samples without a position do not come here, so they leave the basis for the next comparison
    // unchanged.
    previousMiniature_ = position;
    previousMiniatureSet_ = true;
  } else {
    MixSecurityByte(header);
    MixSecurityWord(pressureCount);
  }
}

namespace {

tString DateTimeText(const KDateTime& at) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d UTC", at.date.year, at.date.month, at.date.day,
                at.time.hour, at.time.minute, at.time.second);
  return tString(text);
}

}  // namespace

tVector<tString> KLMNFValidator::ReportNonWGS84Fixes() const {
  tVector<tString> lines;
  if (!nonWgs84_.First()) return lines;
  lines.Add("The following fixes are not recorded as being relative to the WGS84");
  lines.Add("geodetic datum.  Care should be taken that these fixes are not used");
  lines.Add("to validate the flight.");
  lines.Add("");
  for (const tDTTimeRange* r = nonWgs84_.First(); r; r = r->next) {
    if (r->count == 1) {
      lines.Add(tString("   1 fix at     ") + DateTimeText(r->first));
      continue;
    }
    char count[24], last[64];
    // The count is padded to four places to line up with the single-fix line above.
    std::snprintf(count, sizeof count, "%4ld fixes from ", r->count);
    std::snprintf(last, sizeof last, " to %02d-%02d-%02d %02d:%02d:%02d UTC inclusive.", r->last.date.year,
                  r->last.date.month, r->last.date.day, r->last.time.hour, r->last.time.minute, r->last.time.second);
    lines.Add(tString(count) + DateTimeText(r->first) + last);
  }
  return lines;
}
