/*
 * Checks a flight file in two passes over the same reader. The first collects the date, the first
 * fix time, the UTC correction and datum hints from wherever they stand, and tests the LXJQT check
 * byte. The second rewinds and demands the records in a fixed order: ReadRecord moves to the next
 * line and returns its type, a rule is applied to that line, and the type decides which list of
 * records may follow. The first pass must run before the second, because the security code begins
 * with the start time it derives.
 */
#include "igc/XJQ/klmnf_validator.h"

#include <cstring>
#include <new>

#include "igc/XJQ/klmnf_declaration.h"

namespace {

// Lists of record types end with 0, so this one skips nothing.
const int kNone[] = {0};
const int kOtherHeaders[] = {HO, HP, 0};
const int kComments[] = {LComment, 0};

}  // namespace

// The warnings are assigned only after validation has succeeded; if it throws, the caller's list
// is untouched.
void ValidateKLMNF(IGCReader& reader, const char* ownRevision, tVector<tString>& warnings) {
  KLMNFValidator validator(reader, ownRevision);
  warnings = validator.ReportNonWGS84Fixes();
}

// All the work is done here, so an object exists only for a file that passed. A tFileError gains
// the line number and pass, a tString goes on as it is, and whatever else is thrown becomes a
// tString.
KLMNFValidator::KLMNFValidator(IGCReader& reader, const char* ownRevision, bool compareSecurityCode)
    : reader_(reader), ownRevision_(ownRevision), compareSecurityCode_(compareSecurityCode) {
  reader_.setAllowSeparators(true);
  try {
    Run();
  } catch (const tFileError& fault) {
    throw tString("Error at file line ") + long(reader_.lineNumber()) + " in pass " + long(pass_) + "\n" + fault;
  } catch (const tString&) {
    throw;
  } catch (const char* text) {
    throw tString(text);
  } catch (...) {
    throw tString("ValidateKLMNF: unexpected exception");
  }
}

// Defined here because deleting the Declaration needs its full type, which the class header only
// declares.
KLMNFValidator::~KLMNFValidator() = default;

void KLMNFValidator::Run() {
  pass_ = 1;
  ScanHeaders();
  pass_ = 2;
  ValidateRecords();
}

// Stepping onto the end is normal and leaves line_ null and length_ 0; a further call from there
// throws.
void KLMNFValidator::NextLine() {
  if (reader_.isAtEnd()) throw tString("NextLine: read past end of file");
  reader_.next();
  line_ = reader_.isAtEnd() ? nullptr : reader_.getCurrentLine();
  length_ = line_ ? int(std::strlen(line_)) : 0;
}

bool KLMNFValidator::LineStarts(const char* prefix) const {
  if (!line_) throw tString("LineStarts: no input line");
  return std::strncmp(line_, prefix, std::strlen(prefix)) == 0;
}

// Returns the type of the next expected record and leaves line_ on it. Expected types are tested
// first, so a type in both lists is returned, not skipped. The skipped list may be null, the
// expected list may not.
int KLMNFValidator::ReadRecord(const int* expected, const int* skipped) {
  if (reader_.isAtEnd()) throw tString("Unexpected end of file") + ExpectedRecordsText(expected, skipped);
  for (;;) {
    NextLine();
    if (!line_) throw tString("Unexpected end of file") + ExpectedRecordsText(expected, skipped);
    int type = ClassifyRecord(line_);
    for (const int* t = expected; *t; ++t)
      if (*t == type) return type;
    bool skip = false;
    for (const int* t = skipped; t && *t; ++t) skip = skip || *t == type;
    if (!skip) throw tString("Unexpected record type") + ExpectedRecordsText(expected, skipped);
  }
}

int KLMNFValidator::ReadOneRecord(int expected, const int* skipped) {
  const int list[] = {expected, 0};
  return ReadRecord(list, skipped);
}

// Reads the whole file but keeps only the first HFDTE, B and LXJQT records, in whatever order they
// come. The datum flags can be set by lines anywhere.
void KLMNFValidator::ScanHeaders() {
  reader_.rewind(0);
  line_ = nullptr;
  bool date = false, fix = false, correction = false;
  for (NextLine(); line_; NextLine()) {
    if (!date && LineStarts("HFDTE")) {
      flightDate_ = ParseDate(6);
      date = true;
    } else if (!fix && LineStarts("B")) {
      firstFixTime_ = ParseTime(2);
      fix = true;
    } else if (!correction && LineStarts("LXJQT")) {
      utcCorrection_ = ParseUtcCorrection(6);
      checkByte_ = ParseHexByte(17);
      correction = true;
    } else if (LineStarts("HFDTM")) {
      datumInformation_ = true;
    } else if (LineStarts("E") || LineStarts("LXJQB")) {
      // The code is the last three characters of the shortest record: after E and a six-character
      // time it ends at 10, after LXJQB and the time at 14. The length test keeps the comparison
      // inside the line.
      int shortest = LineStarts("E") ? 10 : 14;
      if (length_ < shortest) throw tFileError("E or LXJQB record too short");
      if (std::strncmp(line_ + shortest - 3, "CGD", 3) == 0) datumInformation_ = datumChanges_ = true;
    }
  }
  if (!date) throw tString("HDTE record not found");
  if (!fix) throw tString("No B records found");
  if (!correction) throw tString("No LXJQT record found");
  // The start may fall on another day than the flight date: 02-01-01 00:00:10 with a correction of
  // 30 gives 01-12-31 23:59:40. Widening before the negation avoids overflow at the lowest 32-bit
  // value.
  start_ = MoveBy({flightDate_, firstFixTime_}, -(long long)utcCorrection_);
  if (checkByte_ != LXJQTCheckByte(start_.date.month, start_.time.hour, start_.time.minute, utcCorrection_))
    throw tFileError("LXJQT record invalid");
}

void KLMNFValidator::ValidateRecords() {
  reader_.rewind(0);
  line_ = nullptr;
  model_ = kModelUnknown;
  static const uint8_t kStart[8] = {0x4F, 0x53, 0x54, 0x52, 0x4B, 0x4C, 0x4D, 0x46};
  // The state must be set before the first byte is mixed, as every later value builds on it.
  std::memcpy(security_, kStart, sizeof security_);
  eventPending_ = false;
  wgs84_ = false;
  previousRecord_ = {flightDate_, firstFixTime_};

  ReadOneRecord(AXJQ, kNone);
  ApplyAXJQRule();
  ReadOneRecord(HFDTE, kOtherHeaders);
  static const int kAfterDate[] = {HFFXA, HOPLT, HPPLT, HOGTY, HPGTY, HOGID, HPGID, HFDTM, HFRFW, I, 0};
  ValidateHeaders(ReadRecord(kAfterDate, kOtherHeaders));

  static const int kTaskOrBody[] = {LXJQK, ECGD, LXJQB, EOther, B, 0};
  static const int kBodyStart[] = {ECGD, LXJQB, EOther, B, 0};
  int type = ReadRecord(kTaskOrBody, kComments);
  // declaration_ is set only when an HFFXA record was read, so task records are required with that
  // record and refused without it.
  if (type == LXJQK) {
    if (!declaration_) throw tFileError("Unexpected task record");
    ApplyDeclarationRule();
    type = ReadRecord(kBodyStart, kComments);
  } else if (declaration_) {
    throw tFileError("Task records missing");
  }

  // Order matters: start time, nine serial characters, then the declaration, which is complete
  // only after the task records have been read.
  MixDateTime(start_);
  for (int i = 0; i < 9; ++i) MixSecurityByte(uint8_t(serial_[i]));
  if (declaration_) MixDeclaration();

  ValidateBody(type);
}

void KLMNFValidator::ValidateHeaders(int type) {
  if (type == HFFXA) {
    if (model_ != kModelMiniature)
      throw tFileError("HFFXA not supported by this version of VALI-XJQ for this barograph model");
    ApplyHFFXARule();
    declaration_.reset(new (std::nothrow) Declaration);
    if (!declaration_) throw tString("Can't allocate space for declaration");
    static const int kPilot[] = {HFPLT, HOPLT, HPPLT, 0}, kType[] = {HFGTY, HOGTY, HPGTY, 0},
                     kId[] = {HFGID, HOGID, HPGID, 0}, kNext[] = {HFDTM, HFRFW, I, 0};
    // Only the HF form is applied; HO and HP forms just fill the place. The columns 0, 12 and 20
    // with widths 12, 8 and 8 lie end to end.
    if (ReadRecord(kPilot, kOtherHeaders) == HFPLT) ApplyPilotRule("Pilot", 0, 12);
    if (ReadRecord(kType, kOtherHeaders) == HFGTY) ApplyPilotRule("GliderType", 12, 8);
    if (ReadRecord(kId, kOtherHeaders) == HFGID) ApplyPilotRule("GliderID", 20, 8);
    type = ReadRecord(kNext, kOtherHeaders);
  } else {
    if (model_ == kModelMiniature) throw tString("HFFXA record missing");
    static const int kAfterPilot[] = {HOGTY, HPGTY, HOGID, HPGID, HFDTM, HFRFW, I, 0};
    static const int kAfterType[] = {HOGID, HPGID, HFDTM, HFRFW, I, 0};
    static const int kAfterId[] = {HFDTM, HFRFW, I, 0};
    // Each test may read on and change type for the next one: a file starting at HOGTY passes the
    // first, and the second reads what follows it.
    if (type == HOPLT || type == HPPLT) type = ReadRecord(kAfterPilot, kOtherHeaders);
    if (type == HOGTY || type == HPGTY) type = ReadRecord(kAfterType, kOtherHeaders);
    if (type == HOGID || type == HPGID) type = ReadRecord(kAfterId, kOtherHeaders);
  }
  if (type == HFDTM) {
    ApplyHFDTMRule();
    static const int kAfterDatum[] = {HFRFW, I, 0};
    type = ReadRecord(kAfterDatum, kOtherHeaders);
  }
  if (type == HFRFW) {
    if (!declaration_) throw tFileError("HFRFW record without preceeding HFFXA record");
    ApplyRevisionRule("FirmwareVersion");
    ReadOneRecord(HFRHW, kOtherHeaders);
    ApplyRevisionRule("HardwareVersion");
    ReadOneRecord(HFFTY, kOtherHeaders);
    ApplyFRTypeRule();
    static const int kGpsOrI[] = {HFGPS, I, 0};
    if (ReadRecord(kGpsOrI, kOtherHeaders) == HFGPS) {
      ApplyReceiverRule();
      ReadOneRecord(I, kOtherHeaders);
    }
  } else if (model_ == kModelMiniature || declaration_) {
    throw tFileError("HFRFW record missing");
  }
  ApplyIRule();
}

// On each turn type holds a record that has been read but not yet handled. A turn takes any number
// of datum changes, at most one event, and then one fix.
void KLMNFValidator::ValidateBody(int type) {
  static const int kBodyStart[] = {ECGD, LXJQB, EOther, B, 0};
  static const int kAfterFix[] = {ECGD, LXJQB, EOther, B, LXJQ, G, 0};
  for (;;) {
    bool needFix = false;
    while (type == ECGD || type == LXJQB) {
      ApplyDatumChangeRule(type);
      ReadOneRecord(LXJQM, kComments);
      ApplyDatumNameRule();
      type = ReadRecord(kBodyStart, kComments);
      needFix = true;
    }
    if (type == EOther) {
      ApplyEventRule();
      // Apart from comments, the fix must follow its event directly; a second event or a datum
      // change in between is refused.
      type = ReadOneRecord(B, kComments);
      needFix = true;
    }
    if (type != B) {
      if (needFix) throw tFileError("Expected B (fix) record");
      break;
    }
    ApplyFixRule();
    type = ReadRecord(kAfterFix, kComments);
  }
  // Once an LXJQ record follows the last fix, only more of them or the G record may come, so the
  // flight cannot resume.
  static const int kMakerOrG[] = {LXJQ, G, 0};
  while (type == LXJQ) type = ReadRecord(kMakerOrG, kComments);
  if (type != G) throw tFileError("Expected G (security) record");
  ApplySecurityRule();
  // The G record must be the last line: stepping on has to reach the end, which leaves line_ null.
  NextLine();
  if (line_) throw tFileError("Unexpected record after security record");
}
