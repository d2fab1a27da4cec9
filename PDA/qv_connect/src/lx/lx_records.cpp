#include "PDA/qv_connect/src/lx/lx_records.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

BYTE LXCrcByte(BYTE crc, BYTE data) {
  for (int bit = 0; bit < 8; ++bit) {
    const bool high = ((crc ^ data) & 0x80) != 0;
    crc = static_cast<BYTE>(crc << 1);
    if (high) crc ^= 0x69;
    data = static_cast<BYTE>(data << 1);
  }
  return crc;
}

BYTE LXCrc(const BYTE* data, size_t size, BYTE crc) {
  for (size_t i = 0; i < size; ++i) crc = LXCrcByte(crc, data[i]);
  return crc;
}

void PutLXText(BYTE* field, int width, const CString& text) {
  const std::string bytes = NarrowFromCString(text);
  for (int i = 0; i < width; ++i) {
    field[i] = i < static_cast<int>(bytes.size()) ? static_cast<BYTE>(bytes[static_cast<size_t>(i)]) : BYTE(' ');
  }
  field[width] = 0;
}

CString GetLXText(const BYTE* field, int size) {
  return CStringFromNarrow(std::string_view(reinterpret_cast<const char*>(field), static_cast<size_t>(size)));
}

void PutBigEndian32(BYTE* at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  at[0] = static_cast<BYTE>(v >> 24);
  at[1] = static_cast<BYTE>(v >> 16);
  at[2] = static_cast<BYTE>(v >> 8);
  at[3] = static_cast<BYTE>(v);
}

int32_t GetBigEndian32(const BYTE* at) {
  return static_cast<int32_t>((uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3]);
}

namespace {

int GetSigned16(const BYTE* at) { return static_cast<int16_t>((at[0] << 8) | at[1]); }
int GetUnsigned16(const BYTE* at) { return (at[0] << 8) | at[1]; }

// "%2d%c%2d%c%2d" of a NUL-terminated 9-byte field; missing parts stay 0.
void ReadTriple(const BYTE* field, int values[3]) {
  char text[10] = {};
  std::memcpy(text, field, 9);
  char separator1 = 0, separator2 = 0;
  values[0] = values[1] = values[2] = 0;
  std::sscanf(text, "%2d%c%2d%c%2d", &values[0], &separator1, &values[1], &separator2, &values[2]);
}

}  // namespace

LXIdentity ParseLXIdentity(const BYTE* text, size_t size) {
  std::vector<std::wstring> lines;
  std::wstring line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < size && text[i] != 0; ++i) {
    if (text[i] == '\r' || text[i] == '\n') flush();
    else line.push_back(static_cast<wchar_t>(text[i]));
  }
  flush();
  LXIdentity identity;
  if (!lines.empty()) {
    std::wstring firmware = lines[0];
    for (wchar_t& c : firmware) c = static_cast<wchar_t>(std::towupper(c));
    for (size_t at; (at = firmware.find(L"VERSION ")) != std::wstring::npos;) firmware.erase(at, 8);
    identity.firmware = CString(std::wstring_view(firmware));
  }
  if (lines.size() > 1) identity.serial = CString(std::wstring_view(lines[1]));
  return identity;
}

int LXFullYear(int twoDigits) { return twoDigits > 90 ? 1900 + twoDigits : 2000 + twoDigits; }

LXFlightDirEntry DecodeLXDirRecord(const BYTE* record) {
  LXFlightDirEntry entry;
  entry.startPosition = GetSigned16(record + 3) * kLXPageSize + GetSigned16(record + 1);
  entry.endPosition = GetSigned16(record + 7) * kLXPageSize + GetSigned16(record + 5);
  int date[3], start[3], end[3];
  ReadTriple(record + 9, date);
  ReadTriple(record + 18, start);
  ReadTriple(record + 27, end);
  auto fill = [&](std::tm& t, const int clock[3]) {
    t = std::tm{};
    t.tm_mday = date[0];
    t.tm_mon = date[1] - 1;
    t.tm_year = LXFullYear(date[2]) - 1900;
    t.tm_hour = clock[0];
    t.tm_min = clock[1];
    t.tm_sec = clock[2];
    t.tm_isdst = -1;
  };
  fill(entry.start, start);
  fill(entry.end, end);
  entry.pilot = GetLXText(record + 40, 51);
  entry.serial = GetUnsigned16(record + 91);
  entry.flightOfDay = GetUnsigned16(record + 93);
  return entry;
}

LXRing DecodeLXRing(const BYTE* answer) { return LXRing{answer[2], answer[5]}; }

void EncodeLXRange(const LXRing& ring, int from, int to, BYTE* selection) {
  auto page = [&](int position) {
    int p = position / kLXPageSize;
    if (p > ring.lastPage) p = p - ring.lastPage - 1 + ring.firstPage;
    return p;
  };
  const int fromOffset = from % kLXPageSize;
  const int toOffset = to % kLXPageSize;
  selection[0] = static_cast<BYTE>(fromOffset & 0xFF);
  selection[1] = static_cast<BYTE>(fromOffset >> 8);
  selection[2] = static_cast<BYTE>(page(from));
  selection[3] = static_cast<BYTE>(toOffset & 0xFF);
  selection[4] = static_cast<BYTE>(toOffset >> 8);
  selection[5] = static_cast<BYTE>(page(to));
}

char LXDayChar(int value) {
  value = std::clamp(value, 1, 31);
  return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10);
}

std::string LXSerialDigits(int serial) {
  // Three base-36 digits reach 46655; a larger number would need a fourth.
  if (serial > 46655) return "ZZZ";
  if (serial < 0) serial = 0;
  auto digit = [](int d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10); };
  return {digit(serial / 1296), digit((serial / 36) % 36), digit(serial % 36)};
}

CString LXFlightFileName(const CString& folder, const LXFlightDirEntry& entry, const CString& firmware) {
  CString upper = firmware;
  std::wstring text = upper.Str();
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  auto has = [&](const wchar_t* word) { return text.find(word) != std::wstring::npos; };
  const bool lxOrTr = has(L"LX20") || has(L"TR8800");
  wchar_t maker = L'F';
  if (!lxOrTr) {
    if (has(L"LARI")) maker = L'S';
    else if (has(L"FENIKO")) maker = L'L';
  }
  const wchar_t* extension = has(L"LARI") && !lxOrTr ? L"sdi" : L"fil";
  const std::string serial = LXSerialDigits(entry.serial);
  CString name;
  name.Format(L"%s%d%c%c%c%c%c%c%c.%s", folder.GetString(), (entry.start.tm_year + 1900) % 10,
              LXDayChar(entry.start.tm_mon + 1), LXDayChar(entry.start.tm_mday), maker, serial[0], serial[1],
              serial[2], LXDayChar(entry.flightOfDay), extension);
  return name;
}
