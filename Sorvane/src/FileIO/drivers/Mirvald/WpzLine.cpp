#include "Sorvane/src/FileIO/drivers/Mirvald/WpzLine.h"

#include <cstdio>
#include <cstdlib>

#include "Sorvane/src/FileIO/DMSCoord.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/StringTokenizer.h"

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

}  // namespace

std::string FormatWpzLine(const CTpObject& tp) {
  std::string remark;
  if (tp.typeFlags & kTpLandableMask) {
    if (!tp.frequency.empty()) remark = tp.frequency;
    else remark = tp.typeFlags == kTpOutlanding ? '2' : '1';
  }
  remark += Fixed(tp.comment, 9);
  char elevation[16];
  std::snprintf(elevation, sizeof elevation, "%04d", tp.elevation);
  return Fixed(tp.code, 12) + " " + FormatCoordinate(tp.latitude, false) + " " + FormatCoordinate(tp.longitude, true) +
         " " + elevation + " " + remark + " ";
}

void ParseWpzLine(const std::string& line, int row, CTpObject& tp) {
  if (line.size() < kShortest || line.size() > kLongest) throw FIO_Error(FIO_ERR_SYNTAX, "", row);
  const std::string name = line.substr(0, 12);
  CStringTokenizer fields(line.substr(13), " ");
  const std::string latitude = fields.NextToken();
  const std::string longitude = fields.NextToken();
  const std::string altitude = fields.NextToken();
  const std::string remark = fields.NextToken();

  float lat = 0, lon = 0;
  if (!ReadCoordinate(latitude, false, lat)) throw FIO_Error(FIO_ERR_SYNTAX, "bad latitude", row);
  if (!ReadCoordinate(longitude, true, lon)) throw FIO_Error(FIO_ERR_SYNTAX, "bad longitude", row);
  int elevation = 0;
  std::string trimmed = altitude;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (!trimmed.empty() && std::sscanf(trimmed.c_str(), "%d", &elevation) != 1)
    throw FIO_Error(FIO_ERR_SYNTAX, "bad altitude", row);

  tp.name = name;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.elevation = elevation;
  char* end = nullptr;
  const double frequency = std::strtod(remark.c_str(), &end);
  if (end != remark.c_str() && frequency >= 118 && frequency <= 136) tp.frequency = remark;
  if (!remark.empty() && remark[0] == '1') tp.typeFlags = kTpAirfield;
  tp.comment = remark;
}
