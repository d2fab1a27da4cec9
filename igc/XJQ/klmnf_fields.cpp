// Field parsers of the KLMN/F validator. Every fixed-position read goes through Field, which
// refuses a line too short to hold the field.
#include <cstdlib>
#include <cstring>

#include "igc/XJQ/klmnf_validator.h"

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

const char* KLMNFValidator::Field(int position, int count) const {
  if (!line_ || position < 1 || position - 1 + count > length_) throw tFileError("Record too short.");
  return line_ + position - 1;
}

KDate KLMNFValidator::ParseDate(int position) const {
  const char* text = line_ && position - 1 + 6 <= length_ ? line_ + position - 1 : nullptr;
  if (!text || !Digits(text, 6)) throw tFileError("Syntax error in date");
  KDate date{Number(text + 4, 2), Number(text + 2, 2), Number(text, 2)};
  if (date.year < 0 || date.year > 99) throw tFileError("Year out of range");
  if (date.month < 1 || date.month > 12) throw tFileError("Month number out of range");
  if (date.day < 1 || date.day > 31) throw tFileError("Day number out of range");
  return date;
}

KTime KLMNFValidator::ParseTime(int position) const {
  const char* text = line_ && position - 1 + 6 <= length_ ? line_ + position - 1 : nullptr;
  if (!text || !Digits(text, 6)) throw tFileError("Syntax error in time");
  KTime time{Number(text, 2), Number(text + 2, 2), Number(text + 4, 2)};
  if (time.hour > 23) throw tFileError("Hour number out of range");
  if (time.minute > 59) throw tFileError("Minute number out of range");
  if (time.second > 59) throw tFileError("Second number out of range");
  return time;
}

KDateTime KLMNFValidator::ParseDateTime(int position) const { return {ParseDate(position), ParseTime(position + 6)}; }

int32_t KLMNFValidator::ParseUtcCorrection(int position) const {
  char text[12] = {};
  if (line_ && position - 1 < length_) std::strncpy(text, line_ + position - 1, 11);
  const char* p = text;
  while (*p == ' ') ++p;
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  bool digits = end != p && (end - p > 1 || (*p != '-' && *p != '+'));
  while (*end == ' ') ++end;
  if (!digits || *end || value < INT32_MIN || value > INT32_MAX) throw tFileError("Invalid UTC correction");
  return int32_t(value);
}

int KLMNFValidator::ParseHexByte(int position) const {
  if (!line_ || position - 1 + 2 > length_) throw tFileError("Invalid hex byte");
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    char c = line_[position - 1 + i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) throw tFileError("Invalid hex byte");
    value = value * 16 + digit;
  }
  return value;
}

KPosition KLMNFValidator::ParseLatLong(int position) const {
  if (!line_ || position - 1 + 17 > length_) throw tFileError("Error in lat/long");
  const char* t = line_ + position - 1;
  if (!Digits(t, 7) || !Digits(t + 8, 8) || (t[7] != 'N' && t[7] != 'S') || (t[16] != 'E' && t[16] != 'W'))
    throw tFileError("Error in lat/long");
  int latDeg = Number(t, 2), latMin = Number(t + 2, 2), latThou = Number(t + 4, 3);
  int lonDeg = Number(t + 8, 3), lonMin = Number(t + 11, 2), lonThou = Number(t + 13, 3);
  if (latDeg > 90 || lonDeg > 180 || latMin > 59 || lonMin > 59 || latThou % 10 || lonThou % 10)
    throw tFileError("Error in lat/long");
  KPosition p;
  p.quadrant = (t[7] == 'S' ? 1 : 0) | (t[16] == 'W' ? 2 : 0);
  p.latDegrees = latDeg;
  p.latMinutes = latMin * 100 + latThou / 10;
  p.lonDegrees = lonDeg;
  p.lonMinutes = lonMin * 100 + lonThou / 10;
  return p;
}

bool KLMNFValidator::ParseValidity(int position) const {
  char c = line_ && position - 1 < length_ ? line_[position - 1] : 0;
  if (c != 'A' && c != 'V') throw tFileError("Invalid validity field");
  return c == 'A';
}

int KLMNFValidator::ParseAlt(int position) const {
  if (!line_ || position - 1 + 5 > length_) throw tFileError("Non-digit in altitude");
  const char* t = line_ + position - 1;
  bool negative = t[0] == '-';
  if (!Digits(t + (negative ? 1 : 0), negative ? 4 : 5)) throw tFileError("Non-digit in altitude");
  int value = negative ? -Number(t + 1, 4) : Number(t, 5);
  if (value > 32767) throw tFileError("Altitude too large");
  if (model_ == kModelStandard) {
    if (value % 10) throw tString("Altitude (") + long(value) + ") not multiple of ten metres";
  } else if (model_ == kModelMiniature) {
    if (value % 5) throw tString("Altitude (") + long(value) + ") not multiple of five metres";
  } else {
    throw "KLMNFValidator::ParseAlt: unexpected barograph type";
  }
  return value;
}

tString KLMNFValidator::ParseThreeLetterCode(int position) const {
  if (!line_ || position - 1 + 3 > length_) throw tFileError("Invalid three letter code");
  const char* t = line_ + position - 1;
  for (int i = 0; i < 3; ++i)
    if (t[i] < 'A' || t[i] > 'Z') throw tFileError("Invalid three letter code");
  return tString(t, 3);
}

void KLMNFValidator::ParseDatumName(int position, char name[9]) const {
  if (!line_ || position - 1 >= length_) throw tFileError("Datum missing");
  std::memset(name, ' ', 9);
  int count = length_ - (position - 1);
  std::memcpy(name, line_ + position - 1, size_t(count < 9 ? count : 9));
}

tString KLMNFValidator::ParseText(int position, int maxLength) const {
  if (!line_ || position - 1 >= length_) return tString();
  const char* t = line_ + position - 1;
  int available = length_ - (position - 1);
  for (int i = maxLength; i < available; ++i)
    if (t[i] != ' ') throw tFileError("Excess characters in text string");
  int n = available < maxLength ? available : maxLength;
  while (n > 0 && t[n - 1] == ' ') --n;
  return tString(t, n);
}
