/*
 * Turns a recording's bar-separated info text into a flight book entry: the text is split into
 * fields, the date and times are scanned, and the end time is computed from start and duration.
 * Missing fields read as empty text, so a short record needs no special case.
 */
#include "PDA/qv_connect/src/flarm/flarm_flight_book.h"

#include <cstdio>

namespace flarm {

namespace {
std::vector<std::string> SplitBars(const std::string& text) {
  // Starts with one field, so empty text gives one empty field and "a||b" gives three.
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '\0') break;
    if (c == '|')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}
void ScanTime(const std::string& text, int& h, int& m, int& s) {
  // sscanf leaves unmatched values untouched, so they are zeroed first.
  h = m = s = 0;
  std::sscanf(text.c_str(), "%02d:%02d:%02d", &h, &m, &s);
}
}  // namespace

void ParseFlarmRecordInfo(int record, const std::string& info, FlarmFlightBookEntry& entry) {
  entry = FlarmFlightBookEntry{};
  entry.record = record;
  const std::vector<std::string> f = SplitBars(info);
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  entry.fileName = field(0).substr(0, 14);
  std::sscanf(field(1).c_str(), "%04d-%02d-%02d", &entry.year, &entry.month, &entry.day);
  ScanTime(field(2), entry.startHour, entry.startMinute, entry.startSecond);
  int dh = 0, dm = 0, ds = 0;
  ScanTime(field(3), dh, dm, ds);
  int carry = 0;
  // Carries run from seconds up to hours: 23:50:40 plus 00:15:30 gives 70 s, then 66 min, then
  // hour 24, which ends as 00:06:10.
  entry.endSecond = entry.startSecond + ds;
  carry = entry.endSecond / 60;
  entry.endSecond %= 60;
  entry.endMinute = entry.startMinute + dm + carry;
  carry = entry.endMinute / 60;
  entry.endMinute %= 60;
  entry.endHour = (entry.startHour + dh + carry) % 24;
  for (int i = 0; i < 3; ++i) entry.texts[i] = field(4 + static_cast<size_t>(i)).substr(0, 99);
}

}  // namespace flarm
