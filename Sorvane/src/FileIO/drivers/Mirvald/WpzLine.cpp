#include "Sorvane/src/FileIO/drivers/Mirvald/WpzLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Sorvane/src/FileIO/DMSCoord.h"
#include "Sorvane/src/FileIO/FIOError.h"

namespace {

constexpr int kResolution = 60;  // seconds of arc
constexpr size_t kShortest = 34;
constexpr size_t kLongest = 200;

std::string Fixed(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// "%2d%2d%2d%c" (latitude) or "%3d%2d%2d%c" (longitude) with its hemisphere letter.
bool ReadCoordinate(const std::string& token, bool longitude, float& degrees) {
  int d = 0, m = 0, s = 0;
  char letter = 0;
  const char* format = longitude ? "%3d%2d%2d%c" : "%2d%2d%2d%c";
  if (std::sscanf(token.c_str(), format, &d, &m, &s, &letter) != 4) return false;
  const char positive = longitude ? 'E' : 'N';
  const char negative = longitude ? 'W' : 'S';
  if (letter != positive && letter != negative) return false;
  const int hemisphere = longitude ? (letter == 'E' ? CDMSCoord::kEast : CDMSCoord::kWest)
                                   : (letter == 'N' ? CDMSCoord::kNorth : CDMSCoord::kSouth);
  degrees = static_cast<float>(CDMSCoord(d, m, s, hemisphere, kResolution).GetDegrees());
  return true;
}

std::string FormatCoordinate(float degrees, bool longitude) {
  CDMSCoord c(degrees, longitude, kResolution);
  char text[32];
  std::snprintf(text, sizeof text, longitude ? "%03d%02d%02d%c" : "%02d%02d%02d%c", c.degrees, c.minutes, c.fraction,
                c.GetHemisphereLetter());
  return text;
}

// A frequency text the remark can carry: digits and one point, from 118 to 136.xxx MHz, with
// no leading zero (so that every mark that reads as one starts with "1").
bool IsFrequency(const std::string& text) {
  if (text.empty() || text[0] != '1' || text.find_first_not_of("0123456789.") != std::string::npos) return false;
  if (std::count(text.begin(), text.end(), '.') > 1) return false;
  char* end = nullptr;
  const double mhz = std::strtod(text.c_str(), &end);
  return *end == '\0' && mhz >= 118 && mhz < 137;
}

bool StartsWithAny(const std::string& text, const char* characters) {
  return !text.empty() && text[0] != '\0' && std::strchr(characters, text[0]) != nullptr;
}

// The remark tells the kind of point by its first characters: a frequency or "1" a
// landable point, "2" an outlanding field, anything else a turnpoint. Where the comment
// itself would change that reading (a turnpoint's comment starting with "1", "2" or a
// blank; a comment after a mark starting with a digit, a point or a blank), one blank goes
// between them, which the reader takes away again.
std::string FormatRemark(const CTpObject& tp) {
  const std::string comment = Fixed(tp.comment, 9);
  if (!(tp.typeFlags & kTpLandableMask)) return (StartsWithAny(tp.comment, "12 ") ? " " : "") + comment;
  // An outlanding field keeps its kind; the remark has no room for its frequency as well.
  std::string mark = tp.typeFlags == kTpOutlanding ? "2" : IsFrequency(tp.frequency) ? tp.frequency : "1";
  return mark + (StartsWithAny(tp.comment, "0123456789. ") ? " " : "") + comment;
}

void ReadRemark(const std::string& remark, CTpObject& tp) {
  tp.frequency.clear();
  std::string rest;
  if (remark.empty() || remark[0] == ' ') {
    tp.typeFlags = kTpTurnpoint;
    rest = remark.empty() ? remark : remark.substr(1);
  } else {
    const size_t markEnd = std::min(remark.find_first_not_of("0123456789."), remark.size());
    const std::string mark = remark.substr(0, markEnd);
    if (IsFrequency(mark)) {
      tp.typeFlags = kTpAirfield;
      tp.frequency = mark;
      rest = remark.substr(markEnd);
    } else if (remark[0] == '1' || remark[0] == '2') {
      tp.typeFlags = remark[0] == '1' ? kTpAirfield : kTpOutlanding;
      rest = remark.substr(1);
    } else {
      tp.typeFlags = kTpTurnpoint;
      rest = remark;
    }
    if (tp.typeFlags != kTpTurnpoint && !rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  }
  tp.comment = rest;
}

}  // namespace

std::string FormatWpzLine(const CTpObject& tp) {
  char elevation[16];
  std::snprintf(elevation, sizeof elevation, "%04d", tp.elevation);
  return Fixed(tp.code, 12) + " " + FormatCoordinate(tp.latitude, false) + " " + FormatCoordinate(tp.longitude, true) +
         " " + elevation + " " + FormatRemark(tp) + " ";
}

void ParseWpzLine(const std::string& line, int row, CTpObject& tp) {
  if (line.size() < kShortest || line.size() > kLongest) throw FIO_Error(FIO_ERR_SYNTAX, "", row);
  const std::string name = line.substr(0, 12);
  // Latitude, longitude and elevation are single words, each followed by one blank; the
  // remark is the rest of the line, blanks and all.
  std::string fields[3];
  size_t at = 13;
  for (std::string& field : fields) {
    const size_t blank = std::min(line.find(' ', at), line.size());
    field = line.substr(std::min(at, line.size()), blank - std::min(at, blank));
    at = blank + 1;
  }
  std::string remark = at < line.size() ? line.substr(at) : std::string();
  while (!remark.empty() && remark.back() == ' ') remark.pop_back();

  float lat = 0, lon = 0;
  if (!ReadCoordinate(fields[0], false, lat)) throw FIO_Error(FIO_ERR_SYNTAX, "bad latitude", row);
  if (!ReadCoordinate(fields[1], true, lon)) throw FIO_Error(FIO_ERR_SYNTAX, "bad longitude", row);
  int elevation = 0;
  const std::string& altitude = fields[2];
  if (!altitude.empty() && std::sscanf(altitude.c_str(), "%d", &elevation) != 1)
    throw FIO_Error(FIO_ERR_SYNTAX, "bad altitude", row);

  tp.name = name;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.elevation = elevation;
  ReadRemark(remark, tp);
}
