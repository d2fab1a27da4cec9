// The IGC records this recorder writes, as pure text builders. Layouts:
//
// | record | layout                                                        |
// |--------|---------------------------------------------------------------|
// | A      | "AXQZ" + logger id, the whole line upper-cased                 |
// | H      | "HFDTE" ddmmyy, "HFFXA100", "HFPLTPILOT:", "HFGTYGLIDERTYPE:",   |
// |        | "HFGIDGLIDERID:" (declaration texts upper-cased),              |
// |        | "HFDTM100GPSDATUM:WGS84", "HFFTYFR TYPE:POCKET SORVANE"        |
// | C      | "C" ddmmyy "0000000000000001" + "%02d" point count, then       |
// |        | "C" lat lon name per point; first and last point line twice    |
// | B      | see IgcRecordB                                                |
// | L      | "LXJV pocket*Sorvane V4.00c; IGC file stored mm-dd-yyyy hh:mm:ss" |
// | G      | "G" + 32 upper-case hex digits of MD5 (igc_security.h)          |
//
// B record, 41 characters, or 47 with the wind part:
//
// | chars | content                                                           |
// |-------|-------------------------------------------------------------------|
// | 0     | "B"                                                               |
// | 1-6   | time of day hhmmss (seconds modulo 86400)                         |
// | 7-14  | latitude DDMMmmmN                                                 |
// | 15-23 | longitude DDDMMmmmE                                               |
// | 24    | "A"                                                               |
// | 25-29 | "%05d" pressure altitude, or GPS altitude when it is -999         |
// | 30-34 | "%05d" GPS altitude (-999 gives "-0999")                          |
// | 35-37 | "%03d" average climb: IntFloor(v x 10 + 500) clamped to 0..999     |
// | 38-40 | "%03d" climb rate, encoded the same way                           |
// | 41-43 | wind part only: "%03d" wind speed km/h x 10, truncated            |
// | 44-46 | wind part only: "%03d" wind direction in whole degrees, truncated |
#pragma once
#include <cstdint>
#include <vector>

#include "base/cstring.h"

inline constexpr int kIgcBLength = 41;
inline constexpr int kIgcBWindLength = 47;

struct IgcWind {
  float speedKmh;
  float directionRad;
};

// The time and position of a B record (characters 1 to 23) as both readers take them: a
// time of day, minutes below 60, hemisphere letters and a position on the earth, the
// minutes counted in (at most 90 degrees north or south, 180 east or west).
bool IgcBTimeAndPositionValid(const CString& line);

// 0..999, 500 = 0 m/s.
int IgcClimbCode(float climb);
// wind null: no wind part.
CString IgcRecordB(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float climbAvg, float vario,
                   const IgcWind* wind);
// ddmmyy of a local date.
CString IgcDateText(int day, int month, int year);

struct IgcTaskPoint {
  CString name;
  float lat, lon;
};
struct IgcDeclaration {
  CString pilot, gliderType, callSign;
};
// Every header line in order (A, H, then C when the task has at least 2 points).
std::vector<CString> IgcHeaderLines(const CString& loggerId, int day, int month, int year,
                                    const IgcDeclaration& declaration, const std::vector<IgcTaskPoint>& task);
CString IgcRecordL(int month, int day, int year, int hour, int minute, int second);
