// The record rules of the KLMN/F validator, one per record kind.
#include <cstring>

#include "igc/XJQ/klmnf_declaration.h"

namespace {

bool Digits(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int Number(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Camera events: no camera-compatible recorder of the family supports the security scheme.
const char* const kEvents[] = {"PEV", "EDN", "EUP", "GCN", "GDC"};
const char* const kCameraEvents[] = {"PHO", "CCN", "CDC"};

}  // namespace

void KLMNFValidator::ApplyAXJQRule() {
  if (length_ < 14 || line_[9] != ' ') throw tFileError("Syntax error in AXJQ record");
  const int positions[] = {11, 12, 13, 14, 5, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) {
    char c = line_[positions[i] - 1];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) throw tFileError("Bad serial number");
    serial_[i] = c;
  }
  char letter = line_[4];
  if (std::strchr("ABCF", letter))
    model_ = kModelStandard;
  else if (letter == 'D')
    model_ = kModelMiniature;
  else
    throw tFileError("Unrecognised model letter in serial number");
  if (length_ >= 18) {
    const char* rev = line_ + 14;
    if (!Digits(rev, 4)) throw tFileError("Syntax error in minimum VALI-XJQ revision number");
    const char* own = ownRevision_.Chars();
    if (std::strlen(own) < 4 || !Digits(own, 4)) throw tString("Can't work out own revision number");
    auto year = [](int y) { return y < 90 ? 100 + y : y; };
    int fileYear = year(Number(rev, 2)), fileNumber = Number(rev + 2, 2);
    int ownYear = year(Number(own, 2)), ownNumber = Number(own + 2, 2);
    if (ownYear < fileYear || (ownYear == fileYear && ownNumber < fileNumber))
      throw tString("This version of VALI-XJQ32 (") + ownRevision_ + " is incompatible with the specified file.\n" +
          "The file requires VALI-XJQ32 version " + tString(rev, 4) + " or later";
  }
}

void KLMNFValidator::ApplyHFFXARule() {
  if (length_ < 8 || std::strncmp(line_ + 5, "100", 3) != 0) throw tFileError("HFFXA fix accuracy not 100 metres");
  for (int i = 8; i < length_; ++i)
    if (line_[i] != ' ') throw tFileError("Extra characters after 100 metre fix accuracy on HFFXA record");
}

void KLMNFValidator::ApplyPilotRule(const char* longName, int column, int width) {
  int n = int(std::strlen(longName));
  if (length_ < 5 + n || std::strncmp(line_ + 5, longName, size_t(n)) != 0)
    throw tFileError("Long name in pilot info record not as expected");
  if (length_ <= 5 + n || line_[5 + n] != ':') throw tFileError("Colon not where expected in pilot info record");
  tString text = ParseText(5 + n + 2, width);
  std::memcpy(declaration_->text + column, text.Chars(), std::strlen(text.Chars()));
}

void KLMNFValidator::ApplyHFDTMRule() {
  if (length_ < 8 || !Digits(line_ + 5, 3)) throw tFileError("Error in HFDTM code");
  headerDatumCode_ = Number(line_ + 5, 3);
  headerDatumSeen_ = true;
  if (!datumChanges_) wgs84_ = headerDatumCode_ == 100;
}

void KLMNFValidator::ApplyRevisionRule(const char* longName) {
  int n = int(std::strlen(longName));
  if (length_ < 5 + n || std::strncmp(line_ + 5, longName, size_t(n)) != 0)
    throw tFileError("Long name in revision record not as expected");
  if (length_ <= 5 + n || line_[5 + n] != ':') throw tFileError("Colon not where expected in revision record");
  tString text = ParseText(5 + n + 2, 5);
  // The first five serial characters: AXJQ characters 11 to 14 and the model letter.
  if (std::strlen(text.Chars()) != 5 || std::strncmp(text.Chars(), serial_, 5) != 0)
    throw tFileError("Revision record does not match AXJQ record");
}

void KLMNFValidator::ApplyFRTypeRule() {
  static const char kFixed[] = "FRType:Ostrel Avionics,";
  const int n = int(sizeof kFixed - 1);
  if (length_ < 5 + n || std::strncmp(line_ + 5, kFixed, size_t(n)) != 0)
    throw tFileError("Fixed text not as expected in FR type record");
  if (length_ != 5 + n + 1 || line_[5 + n] != serial_[4]) throw tFileError("FR type record does not match AXJQ record");
}

void KLMNFValidator::ApplyReceiverRule() {
  static const char kFixed[] = "ReceiverTypeSerial:";
  const int n = int(sizeof kFixed - 1);
  if (length_ < 5 + n || std::strncmp(line_ + 5, kFixed, size_t(n)) != 0)
    throw tFileError("Fixed text not as expected in GPS receiver type record");
  int at = 5 + n, modelStart = at;
  while (at < length_ && line_[at] != ',' && at - modelStart < 12) ++at;
  int modelEnd = at;
  while (at < length_ && line_[at] == ' ') ++at;
  if (at >= length_ || line_[at] != ',')
    throw tFileError("Comma between model and serial number not found in HFGPS record");
  int serialStart = ++at;
  while (at < length_ && at - serialStart < 12) ++at;
  int serialEnd = at;
  for (; at < length_; ++at)
    if (line_[at] != ' ') throw tFileError("Excess character(s) in HFGPS record");
  std::memcpy(declaration_->text + 28, line_ + modelStart, size_t(modelEnd - modelStart));
  std::memcpy(declaration_->text + 40, line_ + serialStart, size_t(serialEnd - serialStart));
}

void KLMNFValidator::ApplyIRule() {
  if (length_ < 3 || !Digits(line_ + 1, 2)) throw tFileError("Syntax error in I record");
  int count = Number(line_ + 1, 2);
  if (length_ < 3 + 7 * count) throw tFileError("Syntax error in I record");
  bool rex = false;
  for (int i = 0; i < count; ++i) {
    const char* e = line_ + 3 + 7 * i;
    if (!Digits(e, 4)) throw tFileError("Syntax error in I record");
    int first = Number(e, 2), last = Number(e + 2, 2);
    if (first < 36 || first > 80 || last < first || last > 80) throw tFileError("Syntax error in I record");
    if (std::strncmp(e + 4, "REX", 3) != 0) throw tFileError("Unrecognised TLC in I record");
    if (last - first > 1) throw tFileError("I record defines unexpected extra columns in REX field");
    rexFirst_ = first;
    rexSecond_ = last > first ? last : 0;
    rexLast_ = last;
    rex = true;
  }
  if (!rex) throw tFileError("REX code not defined in I record");
}

void KLMNFValidator::ApplyDeclarationRule() {
  Declaration& d = *declaration_;
  int flags = ParseHexByte(6);
  if (flags & 0xC0) throw tFileError("Unexpected bits set in flag byte of LXJQK record");
  d.flags = uint8_t(flags);
  int turnPoints = 0;
  for (int bit = 1; bit <= 4; ++bit) turnPoints += flags >> bit & 1;

  static const int kNone[] = {0};
  ReadOneRecord(C1, kNone);
  d.dateTime = MoveBy(ParseDateTime(2), -(long long)utcCorrection_);
  KDate second = ParseDate(14);
  if (!(second.day == 1 && second.month == 1 && second.year == 90)) {
    char yymmdd[7];
    yymmdd[0] = char('0' + second.year / 10), yymmdd[1] = char('0' + second.year % 10);
    yymmdd[2] = char('0' + second.month / 10), yymmdd[3] = char('0' + second.month % 10);
    yymmdd[4] = char('0' + second.day / 10), yymmdd[5] = char('0' + second.day % 10);
    std::memcpy(d.text + 52, yymmdd, 6);
  }
  const char* id = Field(20, 4);
  if (!Digits(id, 4)) throw tFileError("Syntax error in declaration identifier");
  if (Number(id, 4) != 1) throw tFileError("Declaration identifier not 0001");
  const char* count = length_ >= 25 ? line_ + 23 : "";
  if (length_ < 25 || !Digits(count, 2)) throw tFileError("Syntax error in task turn point count");
  int declared = Number(count, 2);
  if (declared > 4) throw tFileError("Task turn point count out of range");
  if (declared != turnPoints) throw tFileError("Task turn point count inconsistent with LXJQK record");

  ApplyTaskPoint(0, -1);  // takeoff
  ApplyTaskPoint(1, 0);   // start
  int bit = 1;
  for (int i = 0; i < declared; ++i) {
    while (bit <= 4 && !(flags >> bit & 1)) ++bit;
    if (bit > 4) throw tFileError("Unexpectedly ran out of bits in LXJQK key");
    ApplyTaskPoint(2, bit++);
  }
  for (; bit <= 4; ++bit)
    if (flags >> bit & 1) throw tString("LXJQK TP bit left over (") + long(1 << bit) + ")";
  ApplyTaskPoint(1, 5);   // finish
  ApplyTaskPoint(3, -1);  // landing
}

// kind 0 takeoff, 1 start or finish, 2 turn point, 3 landing.
void KLMNFValidator::ApplyTaskPoint(int kind, int bit) {
  static const int kNone[] = {0};
  ReadOneRecord(C2, kNone);
  KPosition position = ParseLatLong(2);
  if (kind == 0 || kind == 3) {
    if (!position.IsNull()) throw tFileError("Lat/long expected to be null but isn't in task record");
    const char* text = kind == 0 ? "TAKEOFF (not defined)" : "LANDING (not defined)";
    size_t n = std::strlen(text);
    if (length_ < 18 + int(n) || std::strncmp(line_ + 18, text, n) != 0)
      throw tString("Didn't find text string '") + text + "' in task record";
    for (int i = 18 + int(n); i < length_; ++i)
      if (line_[i] != ' ') throw tFileError("Excess characters in task record");
    return;
  }
  tString name = ParseText(19, 6);
  bool defined = !(position.IsNull() && name.IsEmpty());
  if (kind == 2 && !defined) throw tFileError("TP in task has both lat/long and name undefined");
  if (defined != bool(declaration_->flags >> bit & 1))
    throw tFileError("Definition state of point in task is inconsistent with LXJQK record");
  if (!defined) return;
  Declaration& d = *declaration_;
  if (d.pointCount >= 6) throw tFileError("Too many points in declaration");
  Declaration::Point& p = d.points[d.pointCount++];
  std::strncpy(p.name, name.Chars(), 6);
  p.position = position;
}

void KLMNFValidator::ApplyTimeSequence(int position) {
  KTime time = ParseTime(position);
  KDateTime at{previousRecord_.date, time};
  if (time.hour < previousRecord_.time.hour) at = MoveBy(at, 86400);
  long long difference = SecondsBetween(at, previousRecord_);
  if (difference < 0 || difference > 999) throw tFileError("Record time sequence error");
  previousRecord_ = at;
}

void KLMNFValidator::ApplyDatumChangeRule(int type) {
  bool e = type == ECGD;
  if (length_ < (e ? 10 : 14)) throw tFileError("E/CGD or LXJQB record too short");
  ApplyTimeSequence(e ? 2 : 6);
  int at = e ? 10 : 14;  // index of the code after "CGD"
  if (length_ < at + 3 || !Digits(line_ + at, 3))
    throw tFileError(e ? "Bad datum code in E...CGD record" : "Bad datum code in LXJQB...CGD record");
  currentDatumCode_ = Number(line_ + at, 3);
  wgs84_ = currentDatumCode_ == 100;
}

void KLMNFValidator::ApplyDatumNameRule() {
  char name[9];
  ParseDatumName(6, name);
  if (datumChangesSeen_++ == 0) {
    if (!headerDatumSeen_) throw tFileError("Datum change event but no HFDTM (header datum) record");
    if (headerDatumCode_ != currentDatumCode_) throw tFileError("Datum code in header does not match first datum change");
  }
  if (currentDatumCode_ == 100 && std::memcmp(name, "WGS 84   ", 9) != 0)
    throw tString("Datum code 100 (WGS 84) but datum spelling '") + tString(name, 9) + "'";
  if (model_ == kModelMiniature) MixSecurityByte(0x7C);
  for (char c : name) MixSecurityByte(uint8_t(c));
}

void KLMNFValidator::ApplyEventRule() {
  if (length_ <= 9) throw tFileError("E record too short");
  ApplyTimeSequence(2);
  tString code = ParseThreeLetterCode(8);
  for (const char* camera : kCameraEvents)
    if (std::strcmp(code.Chars(), camera) == 0)
      throw tFileError("Camera event.  No camera compatible Ostrel FRs support IGC security");
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(code.Chars(), kEvents[i]) == 0) {
      eventPending_ = true;
      eventTime_ = previousRecord_.time;
      eventCode_ = i + 1;
      return;
    }
  throw tFileError("Unrecognised event code");
}

void KLMNFValidator::ApplyFixRule() {
  if (length_ < 35) throw tFileError("B record too short (1)");
  if (length_ < rexLast_) throw tFileError("B record too short (2)");
  ApplyTimeSequence(2);
  KPosition position = ParseLatLong(8);
  bool valid = ParseValidity(25);
  int pressure = ParseAlt(26);
  int gps = ParseAlt(31);
  bool gpsValid = ParseValidity(rexFirst_);
  char rex2 = rexSecond_ ? line_[rexSecond_ - 1] : 0;
  if (rex2 && !(((rex2 == 'A' || rex2 == 'N') && valid) || ((rex2 == 'D' || rex2 == 'V') && !valid)))
    throw tFileError("Invalid extended fix validity (REX 2) field");
  if (eventPending_ && (previousRecord_.time.hour != eventTime_.hour || previousRecord_.time.minute != eventTime_.minute ||
                        previousRecord_.time.second != eventTime_.second))
    throw tFileError("Time of fix doesn't match previous event record");
  switch (rex2) {
    case 0:
      if (valid) {
        if (wgs84_)
          nonWgs84_.Close();
        else
          nonWgs84_.Add(previousRecord_);
      }
      break;
    case 'A':
      if (!wgs84_) throw tFileError("Extended fix validity (REX 2) is 'A' but fix not defined to be WGS 84");
      nonWgs84_.Close();
      break;
    case 'D':
      if (wgs84_) throw tFileError("Extended fix validity (REX 2) 'D' but fix defined to be WGS 84");
      if (!datumInformation_) throw tFileError("Extended fix validity (REX 2) 'D' but trace contains no datum information");
      break;
    case 'N':
      if (datumInformation_) throw tFileError("Extended fix validity (REX 2) 'N' but trace contains datum information");
      nonWgs84_.Add(previousRecord_);
      break;
    case 'V':
      break;
    default:
      throw "Internal error, bad extended fix validity (REX 2) code got passed initial checks";
  }
  bool hasPosition = valid || rex2 == 'D';
  KDateTime at = MoveBy(previousRecord_, -(long long)utcCorrection_);
  if (model_ == kModelStandard)
    MixStandardFix(at, pressure, hasPosition, position, gpsValid, gps);
  else if (model_ == kModelMiniature)
    MixMiniatureFix(at, pressure, hasPosition, position, gpsValid, gps);
  else
    throw "Internal error - unknown barograph model in ProcessFix.";
  eventPending_ = false;
}

void KLMNFValidator::ApplySecurityRule() {
  if (length_ < 17) throw tFileError("G record too short");
  uint8_t code[8];
  for (int i = 0; i < 8; ++i) {
    int value = 0;
    for (int j = 0; j < 2; ++j) {
      char c = line_[1 + 2 * i + j];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) throw tFileError("Error in security code");
      value = value * 16 + digit;
    }
    code[i] = uint8_t(value);
  }
  for (int i = 17; i < length_; ++i)
    if (line_[i] != ' ') throw tFileError("Syntax error in G record");
  if (compareSecurityCode_ && std::memcmp(code, security_, 8) != 0)
    throw tString("Security code in file does not match computed value");
}
