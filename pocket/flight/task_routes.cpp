// Reading the route part of turnpoint.txt. Fields are separated by ";":
//
// | line | fields |
// |---|---|
// | route "2;" | 1 task index (0..105), 2 name, 3 total (km), then 5-character waypoint numbers: the first point's number twice, every point, the last point's number twice again (a one-point task has its number three times) |
// | zone "3;" | 1 task index, 2 point index (0..19), 3 inner radius (km), 4 outer radius (km), 5 zone kind, 6 angle A (deg), 7 angle B (deg), 8 open "T"/"F", 9 curved "T"/"F", 10 locked "T"/"F" (missing: locked) |
//
// Angle A is stored as the sector angle and the AAT start bearing, angle B as the AAT end
// bearing.
#include <cmath>
#include <cwchar>
#include <vector>

#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "task.h"
#include "task_links.h"

namespace {
std::vector<CString> SplitFields(const CString& line) {
  std::vector<CString> fields;
  int start = 0;
  for (;;) {
    const int cut = line.Find(L';', start);
    if (cut < 0) {
      fields.push_back(line.Mid(start));
      return fields;
    }
    fields.push_back(line.Mid(start, cut - start));
    start = cut + 1;
  }
}

CString Field(const std::vector<CString>& f, size_t i) { return i < f.size() ? f[i] : CString(); }
long ToInt(const CString& s) { return std::wcstol(s.GetString(), nullptr, 10); }
double ToDouble(const CString& s) { return std::wcstod(s.GetString(), nullptr); }

// Limits of a zone line's numbers: radii in km (a negative inner radius marks a keyhole),
// angles in degrees. Anything beyond them is damage, not a zone: it would put the zone
// anywhere or make the bearing arithmetic step for ever.
constexpr double kMaxZoneRadiusKm = 1000;
constexpr double kMaxZoneAngleDeg = 360;

bool Within(double value, double limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

// The zone line's numbers when every one of them is usable; a damaged one is logged.
bool ZoneNumbersUsable(const std::vector<CString>& f, const CString& line) {
  const double inner = ToDouble(Field(f, 3)), outer = ToDouble(Field(f, 4));
  const double a = ToDouble(Field(f, 6)), b = ToDouble(Field(f, 7));
  if (Within(inner, kMaxZoneRadiusKm) && Within(outer, kMaxZoneRadiusKm) && Within(a, kMaxZoneAngleDeg) &&
      Within(b, kMaxZoneAngleDeg))
    return true;
  WriteLogLine(L"W: turnpoint.txt: zone line with a bad radius or angle skipped: %s\r\n", line.GetString());
  return false;
}
}  // namespace

BOOL CTasks::ReadRoutes(const CString& fileName) {
  const CString path = FindDataFile(fileName, L"", TRUE);
  int candidate = 0;
  iRouteLinesRead = 0;
  routeLinesNotRead = LinesNotRead();
  if (!path.IsEmpty()) {
    CLineFile file(path);
    if (file.Open(kModeRead, FALSE)) {
      bool tooMany = false;
      // Per task: the stored point of every point number of its route line (-1: dropped).
      std::vector<std::vector<int>> pointMap(kTasks);
      int number = 0;
      for (;;) {
        CString line = file.ReadLine();
        ++number;
        line.TrimLeft();  // as the waypoint reader takes its lines
        const bool last = file.GetState() >= kLineEof;
        const bool route = line.Left(2) == L"2;", zone = line.Left(2) == L"3;";
        if (route || zone) {
          ++iRouteLinesRead;
          // The writer replaces the file with the tasks as read: what of a line they do not
          // hold is kept with the file as it was.
          bool whole = true;
          const std::vector<CString> f = SplitFields(line);
          const long n = ToInt(Field(f, 1));
          if (n > kTasks - 1) {
            tooMany = true;
            whole = false;
          } else if (n < 0) {
            whole = false;
          } else if (route) {
            STask& t = tasks[n];
            if (n < kFirstGoal && n >= candidate) candidate = int(n) + 1;
            t.name = Field(f, 2);
            t.distanceToFinish[0] = float(ToDouble(Field(f, 3)));
            int numbers = 0;
            for (size_t i = 4; i < f.size(); ++i)
              if (f[i].GetLength() == 5) ++numbers;
            int points = numbers - 2;
            if (points < 0) points = 0;
            if (points > STask::kMaxPoints) {
              points = STask::kMaxPoints;
              whole = false;
            }
            std::vector<int>& map = pointMap[size_t(n)];
            map.assign(STask::kMaxPoints, -1);
            t.count = 0;
            for (int j = 0; j < points; ++j) {
              const long u = ToInt(Field(f, size_t(5 + j)));
              int found = -1;
              for (int r = gWaypoint.GetAirportCount(); r < gWaypoint.GetCount(); ++r) {
                if (gWaypoint[r].number == u) {
                  found = r;
                  break;
                }
              }
              if (found < 0) {
                // Some other point would silently take its place: leave it out instead.
                WriteLogLine(L"W: Task %d: no turnpoint no. %d, point %d dropped\r\n", int(n), int(u), j);
                whole = false;
                continue;
              }
              STaskPoint& p = t.points[t.count];
              p.index = int16_t(t.count);
              p.waypoint = gWaypoint[found];
              CentreOnPosition(p);
              map[size_t(j)] = t.count++;
            }
            const SWaypoint& a = t.points[0].waypoint;
            const SWaypoint& z = t.points[t.count > 0 ? t.count - 1 : 0].waypoint;
            t.closed = t.count >= 3 && a.latitude == z.latitude && a.longitude == z.longitude;
          } else if (!ZoneNumbersUsable(f, line)) {
            whole = false;
          } else {
            int j = int(ToInt(Field(f, 2)));
            whole = j >= 0 && j < STask::kMaxPoints;
            if (whole) {
              const std::vector<int>& map = pointMap[size_t(n)];
              if (!map.empty()) j = map[size_t(j)];
              whole = j >= 0;
              if (whole) {
                STaskPoint& p = tasks[n].points[j];
                p.from = p.to = 0;
                p.index = int16_t(j);
                p.innerRadius = float(ToDouble(Field(f, 3)));
                p.outerRadius = float(ToDouble(Field(f, 4)));
                p.zoneKind = uint8_t(ToInt(Field(f, 5)) & 0xFF);
                p.angle = p.from = float(ToDouble(Field(f, 6)) / kRadToDeg);
                p.to = float(ToDouble(Field(f, 7)) / kRadToDeg);
                p.open = Field(f, 8) == L"T";
                p.curved = Field(f, 9) == L"T";
                p.locked = Field(f, 10) != L"F";
                if (p.zoneKind == kZoneLine) p.innerRadius = p.outerRadius;
              }
            }
          }
          if (!whole) routeLinesNotRead.Note(number, line);
        }
        if (last) break;
      }
      file.Close();
      if (tooMany) {
        CString text;
        text.Format(L"Too many tasks in the turnpoint file %s!\n\nTasks no. %d up to %d have been assigned to the "
                    L"goals dialog - all other tasks have been ignored.",
                    L"turnpoint.txt", 100, 105);
        CoreMessageBox(text, kMbOk);
      }
      iCurrent = 0;
      TaskLinks().SetTargetCaptions(-1);
    }
  }
  iNextFree = candidate;
  for (int n = 0; n < kTasks; ++n) Recalculate(n, FALSE);
  Reproject();
  return path.IsEmpty() ? FALSE : TRUE;
}
