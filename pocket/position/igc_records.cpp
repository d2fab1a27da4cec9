#include "igc_records.h"

#include "pocket/core/device_identity.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"

namespace {

// The decimal value of count digits from first; -1 when one of them is no digit.
int DigitsValue(const CString& line, int first, int count) {
  int value = 0;
  for (int i = first; i < first + count; ++i) {
    const wchar_t c = line.GetAt(i);
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

// DDMMmmm or DDDMMmmm followed by its hemisphere letter: within the bound in degrees.
bool IgcCoordinateValid(const CString& line, int first, int degreeDigits, int maxDegrees, wchar_t positive,
                        wchar_t negative) {
  const int degrees = DigitsValue(line, first, degreeDigits);
  const int minutes = DigitsValue(line, first + degreeDigits, 2);
  const int thousandths = DigitsValue(line, first + degreeDigits + 2, 3);
  const wchar_t hemisphere = line.GetAt(first + degreeDigits + 5);
  if (degrees < 0 || minutes < 0 || thousandths < 0 || minutes > 59) return false;
  if (hemisphere != positive && hemisphere != negative) return false;
  return (degrees * 60 + minutes) * 1000 + thousandths <= maxDegrees * 60 * 1000;
}

}  // namespace

bool IgcBTimeAndPositionValid(const CString& line) {
  if (line.GetLength() < 24) return false;
  const int hours = DigitsValue(line, 1, 2), minutes = DigitsValue(line, 3, 2), seconds = DigitsValue(line, 5, 2);
  if (hours < 0 || minutes < 0 || seconds < 0 || hours > 23 || minutes > 59 || seconds > 59) return false;
  return IgcCoordinateValid(line, 7, 2, 90, L'N', L'S') && IgcCoordinateValid(line, 15, 3, 180, L'E', L'W');
}

int IgcClimbCode(float climb) {
  const float scaled = climb * 10.0f + 500.0f;
  int v = IntFloor(double(scaled));
  if (v < 0) v = 0;
  if (v > 999) v = 999;
  return v;
}

CString IgcRecordB(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float climbAvg, float vario,
                   const IgcWind* wind) {
  CString line(L"B");
  line += FormatIgcTime(t);
  line += ToIgcCoordinate(FormatLatitude(lat));
  line += ToIgcCoordinate(FormatLongitude(lon));
  CString part;
  part.Format(L"A%05d%05d%03d%03d", int(baro == -999 ? gps : baro), int(gps), IgcClimbCode(climbAvg),
              IgcClimbCode(vario));
  line += part;
  if (wind) {
    part.Format(L"%03d%03d", int(wind->speedKmh * 10.0f), int(double(wind->directionRad) * 180.0 / kPi));
    line += part;
  }
  return line;
}

CString IgcDateText(int day, int month, int year) {
  CString yearText;
  yearText.Format(L"%04d", year);
  CString text;
  text.Format(L"%02d%02d%s", day, month, yearText.Right(2).GetString());
  return text;
}

std::vector<CString> IgcHeaderLines(const CString& loggerId, int day, int month, int year,
                                    const IgcDeclaration& declaration, const std::vector<IgcTaskPoint>& task) {
  std::vector<CString> lines;
  CString a;
  a.Format(L"AXQZ%s", loggerId.GetString());
  a.MakeUpper();
  lines.push_back(a);
  const CString date = IgcDateText(day, month, year);
  lines.push_back(CString(L"HFDTE") + date);
  lines.push_back(CString(L"HFFXA100"));
  auto upper = [](CString text) {
    text.MakeUpper();
    return text;
  };
  lines.push_back(CString(L"HFPLTPILOT:") + upper(declaration.pilot));
  lines.push_back(CString(L"HFGTYGLIDERTYPE:") + upper(declaration.gliderType));
  lines.push_back(CString(L"HFGIDGLIDERID:") + upper(declaration.callSign));
  lines.push_back(CString(L"HFDTM100GPSDATUM:WGS84"));
  lines.push_back(CString(L"HFFTYFR TYPE:POCKET SORVANE"));
  if (task.size() >= 2) {
    CString first;
    first.Format(L"C%s0000000000000001%02d", date.GetString(), int(task.size()));
    lines.push_back(first);
    for (size_t i = 0; i < task.size(); ++i) {
      const CString point = CString(L"C") + ToIgcCoordinate(FormatLatitude(task[i].lat)) +
                            ToIgcCoordinate(FormatLongitude(task[i].lon)) + task[i].name;
      lines.push_back(point);
      if (i == 0 || i + 1 == task.size()) lines.push_back(point);
    }
  }
  return lines;
}

CString IgcRecordL(int month, int day, int year, int hour, int minute, int second) {
  CString line;
  line.Format(L"LXJV pocket*Sorvane V4.00c; IGC file stored %02d-%02d-%04d %02d:%02d:%02d", month, day, year, hour,
              minute, second);
  return line;
}
