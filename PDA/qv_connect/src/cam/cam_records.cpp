#include "PDA/qv_connect/src/cam/cam_records.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <cstdio>

bool CamValidShort(const BYTE* answer, int received, int total) {
  return received == total && answer[0] == total;
}

bool CamValidLong(const BYTE* answer, int received, int total) {
  return received == total && ((answer[0] << 8) | answer[1]) == total;
}

CString CamDeviceId(int serial) {
  if (serial > 46655) return L"ZZZ";
  if (serial < 0) serial = 0;
  auto digit = [](int d) { return static_cast<wchar_t>(d < 10 ? L'0' + d : L'A' + d - 10); };
  CString id;
  id += digit(serial / 1296);
  id += digit((serial / 36) % 36);
  id += digit(serial % 36);
  return id;
}

namespace {

double RawToDegrees(uint32_t raw, uint32_t middle) {
  const bool negative = raw <= middle;
  const uint32_t value = negative ? middle - raw : raw - middle;
  const double degrees = value / 600000 + ((value % 600000) / 10000 + (value % 10000) / 10000.0) / 60.0;
  return negative ? -degrees : degrees;
}

}  // namespace

double CamRawToLatitude(uint32_t raw) { return RawToDegrees(raw, 54000000u); }
double CamRawToLongitude(uint32_t raw) { return RawToDegrees(raw, 108000000u); }

CamFlightDirEntry DecodeCamDirEntry(const BYTE* at) {
  CamFlightDirEntry e;
  for (int i = 0; i < 6; ++i) {
    e.start[i] = at[i];
    e.end[i] = at[6 + i];
  }
  e.pilot = CStringFromNarrow(std::string_view(reinterpret_cast<const char*>(at + 12), 24));
  return e;
}

std::string CamHexText(const BYTE* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return text;
}

bool ParseCamTime(const std::string& field, BYTE out[6]) {
  if (field.size() < 12) return false;
  static const int kLow[6] = {0, 1, 1, 0, 0, 0};
  static const int kHigh[6] = {99, 12, 31, 23, 59, 59};
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'D' ? c - 'A' + 10 : -1; };
  auto read = [&](int base, BYTE values[6]) {
    for (int i = 0; i < 6; ++i) {
      const int hi = digit(field[2 * i]);
      const int lo = digit(field[2 * i + 1]);
      if (hi < 0 || lo < 0 || hi >= base || lo >= base) return false;
      const int v = hi * base + lo;
      if (v < kLow[i] || v > kHigh[i]) return false;
      values[i] = static_cast<BYTE>(v);
    }
    return true;
  };
  return read(14, out) || read(10, out);
}

std::vector<CamFlightDirEntry> ParseCamMasterRecord(const std::string& hex) {
  std::vector<CamFlightDirEntry> flights;
  size_t at = 0;
  while (at < hex.size()) {
    const size_t stop = hex.find('F', at);
    const std::string flight = hex.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    at = stop == std::string::npos ? hex.size() : hex.find_first_not_of('F', stop);
    if (at == std::string::npos) at = hex.size();
    if (flight.empty()) continue;
    std::vector<std::string> fields;
    size_t from = 0;
    int separators = 0;
    for (size_t i = 0; i <= flight.size(); ++i) {
      if (i == flight.size() || flight[i] == 'E') {
        fields.push_back(flight.substr(from, i - from));
        from = i + 1;
        if (i < flight.size()) ++separators;
      }
    }
    const size_t endField = separators == 18 ? 9 : 10;
    CamFlightDirEntry entry;
    if (fields.size() <= endField || !ParseCamTime(fields[0], entry.start) ||
        !ParseCamTime(fields[endField], entry.end))
      continue;  // not a flight this program can date
    flights.push_back(entry);
  }
  return flights;
}

wchar_t CamDateChar(int value) {
  if (value < 0) value = 0;
  return value < 10 ? static_cast<wchar_t>(L'0' + value) : static_cast<wchar_t>(L'A' + value - 10);
}

CString CamFlightFileName(const CString& folder, const std::vector<CamFlightDirEntry>& flights, int index,
                          const CString& deviceId, bool series302) {
  const CamFlightDirEntry& e = flights[static_cast<size_t>(index)];
  int number = 1;
  for (size_t i = static_cast<size_t>(index) + 1; i < flights.size(); ++i)
    if (flights[i].start[0] == e.start[0] && flights[i].start[1] == e.start[1] && flights[i].start[2] == e.start[2])
      ++number;
  CString name;
  name.Format(L"%s%1d%c%cC%3s%1d.%s", folder.GetString(), (2000 + e.start[0]) % 10, CamDateChar(e.start[1]),
              CamDateChar(e.start[2]), deviceId.GetString(), number, series302 ? L"igc" : L"cai");
  return name;
}

namespace {

std::string Narrow(const CString& text) { return NarrowFromCString(text); }

}  // namespace

std::string CamFlightHeader(const CString& deviceId, const CString& glider, const CString& pilot, int dataSize,
                            int closingSize) {
  const std::string g = Narrow(glider);
  const std::string lastThree = g.size() > 3 ? g.substr(g.size() - 3) : g;
  char text[256];
  std::snprintf(text, sizeof text, "C%s,0,%.3s,0,%-24.24s,%d,0,100,64,%d,%d,%d,100,69,32,48,%d,112|",
                Narrow(deviceId).c_str(), lastThree.c_str(), Narrow(pilot).c_str(), dataSize / 22, dataSize,
                dataSize + 169, dataSize + 164, (closingSize - 28) / 48);
  std::string header(text);
  header.resize(100, '\0');
  return header;
}

CString CamLineText(const CString& text) {
  CString out;
  for (wchar_t c : text.Str()) out += (c == L',' || c == L'*' || c == L'$' || c == L'\r' || c == L'\n') ? L' ' : c;
  return out;
}
