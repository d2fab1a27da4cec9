#include "flight_directory.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "recorder_port.h"
#include "signed_file_validator.h"

namespace {

unsigned Hex(const unsigned char* p, size_t n) {
  unsigned v = 0;
  for (size_t i = 0; i < n; ++i) {
    int c = std::toupper(p[i]);
    v = v * 16 + static_cast<unsigned>(c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0);
  }
  return v;
}

unsigned Two(const char* p) { return static_cast<unsigned>((p[0] - '0') * 10 + (p[1] - '0')); }

std::string Field(const unsigned char* p, size_t n) {
  std::string s(reinterpret_cast<const char*>(p), n);
  size_t end = s.find_last_not_of('_');
  if (end == std::string::npos) return " ";
  return s.substr(0, end + 1);
}

std::string DurationText(long start, long end) {
  long d = end - start;
  if (d < 0) d += 86400;
  std::string text;
  if (!FormatDuration(d, text, "hh:mm:ss", 10)) return " ";
  return text;
}

}  // namespace

size_t FormatDuration(long seconds, std::string& out, const std::string& pattern, size_t limit) {
  out.clear();
  if (pattern.size() >= limit || seconds < 0) return 0;
  // Runs of unit letters: each unit at most once, two different units never touching.
  std::string units;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != 'd' && c != 'h' && c != 'm' && c != 's') continue;
    if (i > 0 && pattern[i - 1] == c) continue;
    if (units.find(c) != std::string::npos) return 0;
    if (i > 0 && std::string("dhms").find(pattern[i - 1]) != std::string::npos) return 0;
    units += c;
  }
  if (units.empty()) return 0;
  bool hasD = units.find('d') != std::string::npos, hasH = units.find('h') != std::string::npos;
  bool hasM = units.find('m') != std::string::npos;
  long days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, secs = seconds % 60;
  if (!hasD) hours += days * 24;
  if (!hasH) minutes += hours * 60;
  if (!hasM) secs += minutes * 60;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    size_t run = 1;
    if (std::string("dhms").find(c) == std::string::npos) {
      out += c;
      ++i;
    } else {
      while (i + run < pattern.size() && pattern[i + run] == c) ++run;
      long v = c == 'd' ? days : c == 'h' ? hours : c == 'm' ? minutes : secs;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%0*ld", static_cast<int>(run), v);
      out += buf;
      i += run;
    }
    if (out.size() >= limit) {
      out.clear();
      return 0;
    }
  }
  return out.size();
}

FlightEntry FlightDirectory::ParseReply(const unsigned char* raw) {
  unsigned char r[kReplySize];
  for (size_t i = 0; i < kReplySize; ++i) r[i] = raw[i] >= 32 && raw[i] <= 126 ? raw[i] : '_';
  FlightEntry e;
  e.fileName = std::string(reinterpret_cast<char*>(r), 8);
  char times[19] = {};
  std::copy(r + 8, r + 26, times);
  for (int i = 0; i < 18; ++i)
    if (!std::isdigit(static_cast<unsigned char>(times[i]))) {
      std::fill(times, times + 18, '0');
      break;
    }
  e.year = Two(times) + 2000;
  e.month = Two(times + 2);
  e.day = Two(times + 4);
  e.startHour = Two(times + 6);
  e.startMinute = Two(times + 8);
  e.startSecond = Two(times + 10);
  e.endHour = Two(times + 12);
  e.endMinute = Two(times + 14);
  e.endSecond = Two(times + 16);
  e.recordNumber = Hex(r + 112, 4);
  e.radius = Hex(r + 116, 2);
  e.interval = Hex(r + 118, 2);
  e.nearInterval = Hex(r + 120, 2);
  e.option = r[122] == 'Y';
  if (e.radius > 10) e.radius = 10;
  auto clamp = [](unsigned v) { return v == 0 ? 1u : v > 20 ? 20u : v; };
  e.interval = clamp(e.interval);
  e.nearInterval = clamp(e.nearInterval);
  e.fileName = Field(r, 8);
  e.pilot = Field(r + 26, 32);
  e.secondText = Field(r + 58, 24);
  e.thirdText = Field(r + 82, 10);
  e.competitionId = Field(r + 92, 4);
  e.competitionClass = Field(r + 96, 16);
  return e;
}

bool FlightDirectory::ReadEntry(unsigned flight) {
  if (flight >= kFlights) return false;
  port_.SetKeepOpen(true);
  char command[8];
  std::snprintf(command, sizeof command, "l%04X", flight);
  std::vector<uint8_t> reply;
  if (!port_.TransactBinary(command, reply, kReplySize, true, 5, 100, 0, 'L')) return false;
  auto& slot = entries_[flight];
  if (!slot) slot = std::make_unique<FlightEntry>();
  *slot = ParseReply(reply.data());
  return true;
}

const FlightEntry* FlightDirectory::Find(unsigned flight) const {
  auto it = entries_.find(flight);
  return it == entries_.end() ? nullptr : it->second.get();
}

bool FlightDirectory::FormatEntry(unsigned flight, std::string& out) {
  if (!ReadEntry(flight)) return false;
  const FlightEntry& e = *Find(flight);
  char line[128];
  std::snprintf(line, sizeof line, "%s.igc|%04u-%02u-%02u|%02u:%02u:%02u|%02u:%02u:%02u|%s|%s|%s",
                e.fileName.c_str(), e.year, e.month, e.day, e.startHour, e.startMinute, e.startSecond, e.endHour,
                e.endMinute, e.endSecond, e.pilot.c_str(), e.competitionId.c_str(), e.competitionClass.c_str());
  out = line;
  return true;
}

bool FlightDirectory::FormatEntryAllData(unsigned flight, std::string& out) {
  if (!ReadEntry(flight)) return false;
  const FlightEntry& e = *Find(flight);
  std::string duration =
      DurationText(e.startHour * 3600L + e.startMinute * 60L + e.startSecond, e.endHour * 3600L + e.endMinute * 60L + e.endSecond);
  char settings[64];
  std::snprintf(settings, sizeof settings, "%u;%u;%u;%c;%u", e.interval, e.nearInterval, e.radius,
                e.option ? 'Y' : 'N', e.recordNumber);
  char line[128];
  std::snprintf(line, sizeof line, "%s.igc|%04u-%02u-%02u|%02u:%02u:%02u|%02u:%02u:%02u|%s|%s|%s|%s|%s",
                e.fileName.c_str(), e.year, e.month, e.day, e.startHour, e.startMinute, e.startSecond, e.endHour,
                e.endMinute, e.endSecond, duration.c_str(), e.pilot.c_str(), e.competitionId.c_str(),
                e.competitionClass.c_str(), settings);
  out = line;
  return true;
}

namespace {

// Hour, minute and second: three numbers of up to two digits at the start of a fix's text.
bool FixTime(const std::string& text, long& seconds) {
  long parts[3];
  size_t pos = 0;
  for (long& part : parts) {
    size_t digits = 0;
    part = 0;
    while (digits < 2 && pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      part = part * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
  }
  seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
  return true;
}

// Characters [from, from + n) of a text, padded with blanks where a short line ends early.
std::string Chars(const std::string& text, size_t from, size_t n) {
  std::string s = from < text.size() ? text.substr(from, n) : std::string();
  s.resize(n, ' ');
  return s;
}

}  // namespace

bool FlightDirectory::ParseIgcFile(const std::string& path, std::string& out) {
  if (path.empty()) return false;
  std::vector<std::string> lines;
  if (!validator_.LoadLines(path, lines, false)) return false;
  const char* prefixes[] = {"HFDTE", "B", "HFPLTPILOT:", "HFCIDCOMPETITIONID:", "HFCCLCOMPETITIONCLASS:"};
  std::string found[5];
  bool have[5] = {};
  int count = 0;
  for (const std::string& line : lines) {
    for (int i = 0; i < 5; ++i)
      if (!have[i] && line.rfind(prefixes[i], 0) == 0) {
        have[i] = true;
        found[i] = line.substr(std::char_traits<char>::length(prefixes[i]));
        ++count;
      }
    if (count == 5) break;
  }
  if (count < 5) return false;
  std::string last;
  for (const std::string& line : lines)
    if (line[0] == 'B') last = line.substr(1);
  long start = 0;
  long end = 0;
  if (!FixTime(found[1], start) || !FixTime(last, end)) return false;
  // Fixed positions: a header date or fix shorter than its layout reads as blanks, never
  // past the end of the line.
  const std::string& date = found[0];
  std::string first = Chars(found[1], 0, 6);
  std::string lastFix = Chars(last, 0, 6);
  std::string file = path.size() < 13 ? path : path.substr(0, 10) + "..";
  out = file + "|20" + Chars(date, 4, 2) + "-" + Chars(date, 2, 2) + "-" + Chars(date, 0, 2) + "|" +
        first.substr(0, 2) + ":" + first.substr(2, 2) + ":" + first.substr(4, 2) + "|" + lastFix.substr(0, 2) + ":" +
        lastFix.substr(2, 2) + ":" + lastFix.substr(4, 2) + "|" + DurationText(start, end) + "|" + found[2] + "|" +
        found[3] + "|" + found[4];
  return true;
}
