#include "igc/XJQ/klmnf_validator.h"

#include <cstdlib>
#include <cstring>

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

}  // namespace

void ValidateKLMNF(IGCReader& reader, const char* ownRevision, tVector<tString>& warnings) {
  KLMNFValidator validator(reader, ownRevision);
  warnings.Clear();
}

KLMNFValidator::KLMNFValidator(IGCReader& reader, const char* ownRevision)
    : reader_(reader), ownRevision_(ownRevision) {
  reader_.setAllowSeparators(true);
  try {
    Run();
  } catch (const tFileError& fault) {
    throw tString("Error at file line ") + long(reader_.lineNumber()) + " in pass " + long(pass_) + "\n" +
        fault;
  } catch (const tString&) {
    throw;
  } catch (const char* text) {
    throw tString(text);
  } catch (...) {
    throw tString("ValidateKLMNF: unexpected exception");
  }
}

void KLMNFValidator::Run() {
  pass_ = 1;
  ScanHeaders();
  pass_ = 2;
  ValidateRecords();
}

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

const char* KLMNFValidator::Field(int position, int count) const {
  if (!line_ || position - 1 + count > length_) throw tFileError("Record too short.");
  return line_ + position - 1;
}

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

KLMNFValidator::Date KLMNFValidator::ParseDate(const char* text) const {
  if (!Digits(text, 6)) throw tFileError("Syntax error in date");
  Date date{Number(text + 4, 2), Number(text + 2, 2), Number(text, 2)};
  if (date.month < 1 || date.month > 12) throw tFileError("Month number out of range");
  if (date.day < 1 || date.day > 31) throw tFileError("Day number out of range");
  return date;
}

KLMNFValidator::Time KLMNFValidator::ParseTime(const char* text) const {
  if (!Digits(text, 6)) throw tFileError("Syntax error in time");
  Time time{Number(text, 2), Number(text + 2, 2), Number(text + 4, 2)};
  if (time.hour > 23) throw tFileError("Hour number out of range");
  if (time.minute > 59) throw tFileError("Minute number out of range");
  if (time.second > 59) throw tFileError("Second number out of range");
  return time;
}

long KLMNFValidator::ParseUtcCorrection(const char* text, int count) const {
  char digits[12] = {};
  std::memcpy(digits, text, size_t(count < 11 ? count : 11));
  char* end = nullptr;
  long value = std::strtol(digits, &end, 10);
  while (end && *end == ' ') ++end;
  if (end == digits || !end || *end || value < -2147483647L - 1 || value > 2147483647L)
    throw tFileError("Invalid UTC correction");
  return value;
}

int KLMNFValidator::ParseHexByte(const char* text) const {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) throw tFileError("Invalid hex byte");
    value = value * 16 + digit;
  }
  return value;
}

void KLMNFValidator::ScanHeaders() {
  reader_.rewind(0);
  bool date = false, fix = false, correction = false;
  for (NextLine(); line_; NextLine()) {
    if (!date && LineStarts("HFDTE")) {
      flightDate_ = ParseDate(Field(6, 6));
      date = true;
    } else if (!fix && LineStarts("B")) {
      firstFixTime_ = ParseTime(Field(2, 6));
      fix = true;
    } else if (!correction && LineStarts("LXJQT")) {
      utcCorrection_ = ParseUtcCorrection(Field(6, 11), 11);
      checkByte_ = ParseHexByte(Field(17, 2));
      correction = true;
    } else if (LineStarts("HFDTM")) {
      datumInformation_ = true;
    } else if (LineStarts("E") || LineStarts("LXJQB")) {
      int shortest = LineStarts("E") ? 10 : 14;
      if (length_ < shortest) throw tFileError("E or LXJQB record too short");
      if (std::strncmp(line_ + shortest - 3, "CGD", 3) == 0) datumInformation_ = datumChanges_ = true;
    }
  }
  if (!date) throw tString("HDTE record not found");
  if (!fix) throw tString("No B records found");
  if (!correction) throw tString("No LXJQT record found");
}

void KLMNFValidator::ApplyAXJQRule() {
  if (length_ < 14 || line_[9] != ' ') throw tFileError("Syntax error in AXJQ record");
  const char* parts[] = {line_ + 10, line_ + 4, line_ + 8};
  const int counts[] = {4, 4, 1};
  int n = 0;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < counts[p]; ++i) {
      char c = parts[p][i];
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) throw tFileError("Bad serial number");
      serial_[n++] = c;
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
      throw tString("This version of VALI-XJQ32 (") + ownRevision_ +
          " is incompatible with the specified file.\n" + "The file requires VALI-XJQ32 version " +
          tString(rev, 4) + " or later";
  }
}

void KLMNFValidator::ValidateRecords() {
  reader_.rewind(0);
  line_ = nullptr;
  model_ = kModelUnknown;
  static const int kNone[] = {0};
  static const int kOtherHeaders[] = {HO, HP, 0};
  ReadOneRecord(AXJQ, kNone);
  ApplyAXJQRule();
  ReadOneRecord(HFDTE, kOtherHeaders);
  static const int kAfterDate[] = {HFFXA, HOPLT, HPPLT, HOGTY, HPGTY, HOGID, HPGID, HFDTM, HFRFW, I, 0};
  int type = ReadRecord(kAfterDate, kOtherHeaders);
  if (type != HFFXA && model_ == kModelMiniature) throw tString("HFFXA record missing");
  // The remaining record rules and the security code are not in this build: no file of the
  // family may pass unchecked.
  throw tString("KLMN/F files cannot be checked by this build of the library");
}
