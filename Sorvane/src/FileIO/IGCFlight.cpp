#include "Sorvane/src/FileIO/IGCFlight.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "Desktop/src/tools/AppVersion.h"
#include "Desktop/src/tools/StdioTools.h"
#include "Sorvane/src/FileIO/DMSCoord.h"
#include "Sorvane/src/FileIO/MD5Digest.h"
#include "Sorvane/src/FileIO/ValueFormat.h"
#include "base/codepage.h"
#include "base/ticks_time.h"

namespace {

constexpr int kLinesPerDigest = 500;
constexpr const char* kMakerId = "XJV";

struct IgcCoordinate {
  int degrees, minutes, thousandths;
  char letter;
};

IgcCoordinate Coordinate(float value, bool longitude) {
  CDMSCoord c(value, longitude, 1000);
  return {c.degrees, c.minutes, c.fraction, c.GetHemisphereLetter()};
}

void WriteLatLon(CStdioFile& f, float latitude, float longitude) {
  IgcCoordinate la = Coordinate(latitude, false), lo = Coordinate(longitude, true);
  StdioPrintf(f, "%02d%02d%03d%c", la.degrees, la.minutes, la.thousandths, la.letter);
  StdioPrintf(f, "%03d%02d%03d%c", lo.degrees, lo.minutes, lo.thousandths, lo.letter);
}

const char* RoleWord(size_t i, size_t n) {
  if (i == 0) return "TAKEOFF";
  if (i == 1) return "START";
  if (i == n - 1) return "LANDING";
  if (i == n - 2) return "FINISH";
  return "TURN";
}

int Base36Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 0;
}

std::tm LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  std::tm t{};
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond;
  t.tm_wday = st.wDayOfWeek;
  return t;
}

}  // namespace

std::string ToBase36(long value) {
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  if (value <= 0) return "0";
  std::string s;
  while (value > 0) {
    s.insert(s.begin(), digits[value % 36]);
    value /= 36;
  }
  return s;
}

std::string ComputerIdBase36() {
  char name[16] = {};
  int number = 0;
  // The run-time generator of this system: largest value 32767, as the identification's
  // scale expects.
  unsigned seed;
  if (gethostname(name, 15) != 0) {
    seed = GetTickCount();
    seed = seed * 214013u + 2531011u;
    number = (seed >> 16) & 0x7FFF;
  } else {
    int sum = 0;
    for (const char* p = name; *p; ++p) sum += static_cast<signed char>(*p);
    seed = static_cast<unsigned>(sum);
    for (int i = 0; i < sum / 10; ++i) {
      seed = seed * 214013u + 2531011u;
      number = (seed >> 16) & 0x7FFF;
    }
  }
  long id = static_cast<long>(static_cast<double>(number) * 36 * 36 * 36 / 32767);
  return ToBase36(id);
}

CIGCFlight::CIGCFlight(bool withGLines) : gLines(withGLines) {
  date.tm_year = 100;
  date.tm_mon = 0;
  date.tm_mday = 1;
}

int CIGCFlight::GetDuration() const {
  if (fixes.size() < 2) return 0;
  return fixes.back().time - fixes.front().time;
}

void CIGCFlight::WriteIGC(CStdioFile& f) {
  if (!recorderType.empty() && !recorderSerial.empty())
    StdioPrintf(f, "A%3.3s%s\n", recorderType.c_str(), recorderSerial.c_str());
  else
    StdioPrintf(f, "A%s%s\n", kMakerId, ComputerIdBase36().c_str());
  int day = date.tm_mday, month = date.tm_mon + 1, year2 = (date.tm_year + 1900) % 100;
  StdioPrintf(f, "HFDTE%02d%02d%02d\n", day, month, year2);
  StdioPrintf(f, "HFFXA100\n");
  if (!pilot.empty()) StdioPrintf(f, "HPPLTPILOT:%s\n", pilot.c_str());
  if (!gliderType.empty()) StdioPrintf(f, "HPGTYGLIDERTYPE:%s\n", gliderType.c_str());
  if (!gliderId.empty()) StdioPrintf(f, "HPGIDGLIDERID:%s\n", gliderId.c_str());
  StdioPrintf(f, "HFDTM100GPSDATUM:WGS84\n");
  if (!recorderType.empty()) StdioPrintf(f, "HFFTYFR TYPE:%s\n", recorderType.c_str());
  if (!competitionId.empty()) StdioPrintf(f, "HPCIDCOMPETITIONID:%s\n", competitionId.c_str());
  if (!competitionClass.empty()) StdioPrintf(f, "HPCCLCOMPETITIONCLASS:%s\n", competitionClass.c_str());
  StdioPrintf(f, "I023638FXA3941ENL\n");

  if (task.size() >= 2) {
    StdioPrintf(f, "C%02d%02d%02d0000000000000001%02d\n", day, month, year2, static_cast<int>(task.size()) - 2);
    if (task.size() == 2) {
      const size_t order[] = {0, 1, 0, 1};
      const char* words[] = {"TAKEOFF", "START", "FINISH", "LANDING"};
      for (int k = 0; k < 4; ++k) {
        StdioPrintf(f, "C");
        WriteLatLon(f, task[order[k]].latitude, task[order[k]].longitude);
        StdioPrintf(f, "%s\n", words[k]);
      }
    } else {
      for (size_t i = 0; i < task.size(); ++i) {
        StdioPrintf(f, "C");
        WriteLatLon(f, task[i].latitude, task[i].longitude);
        StdioPrintf(f, "%s\n", RoleWord(i, task.size()));
      }
    }
  }

  for (const IGCFix& fix : fixes) {
    StdioPrintf(f, "B%02d%02d%02d", (fix.time / 3600) % 24, (fix.time / 60) % 60, fix.time % 60);
    WriteLatLon(f, fix.latitude, fix.longitude);
    StdioPrintf(f, "%c%05d%05d%03d%03d\n", fix.valid ? 'A' : 'V', fix.pressureAltitude, fix.gpsAltitude, 0,
                fix.engineNoise);
  }

  std::tm now = LocalNow();
  char timeText[64] = {};
  std::strftime(timeText, sizeof timeText, GetTimeFormat(true, true).c_str(), &now);
  StdioPrintf(f, "L%s Sorvane build %s, stored at %s-%s\n", kMakerId, CAppVersion::GetBuild().c_str(),
              FormatDate(now).c_str(), timeText);

  if (!gLines) return;
  CString path = f.GetFilePath();
  f.Close();
  f.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
  std::vector<std::string> digests;
  CMD5Digest md5;
  int counted = 0;
  std::string line;
  while (f.ReadString(line)) {
    if (line.empty() || line[0] == 'L' || line[0] == 'G') continue;
    md5.Update(line.data(), line.size());
    if (++counted == kLinesPerDigest) {
      digests.push_back(md5.FinalHex());
      md5.Init();
      counted = 0;
    }
  }
  if (counted > 0) digests.push_back(md5.FinalHex());
  f.Close();
  CFileException error;
  if (!f.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText, &error))
    throw error;
  f.SeekToEnd();
  for (const std::string& d : digests) StdioPrintf(f, "G%s\n", d.c_str());
}

bool CIGCFlight::WriteToFile(const std::string& path) {
  try {
    CStdioFile f;
    CFileException error;
    if (!f.Open(platform::AnsiToWide(path).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error))
      return false;
    WriteIGC(f);
    f.Close();
    return true;
  } catch (...) {
    return false;
  }
}

std::string MakeIgcDateCode(const std::tm& date) {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string code;
  code += digits[(date.tm_year + 1900) % 10];
  code += digits[(date.tm_mon + 1) % 36];
  code += digits[date.tm_mday % 36];
  return code;
}

std::tm ParseIgcDateCode(const std::string& code, int currentYear) {
  std::string c = code + "   ";
  int v = (c[0] >= '0' && c[0] <= '9') ? c[0] - '0' : 0;
  int back = currentYear % 10 - v;
  if (back < 0) back += 10;
  if (back > 9) back = 9;
  std::tm t{};
  t.tm_year = currentYear - back - 1900;
  t.tm_mon = std::min(Base36Digit(c[1]), 12) - 1;
  t.tm_mday = std::min(Base36Digit(c[2]), 31);
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return t;
}

std::tm ParseIgcDateCode(const std::string& code) { return ParseIgcDateCode(code, LocalNow().tm_year + 1900); }
