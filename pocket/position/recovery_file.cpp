// Writing the recovery file: header, B records and the G records.
#include "recovery_file.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "base/last_error.h"
#include "fix_index_users.h"
#include "fixes.h"
#include "flight_date.h"
#include "igc_records.h"
#include "igc_security.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/task.h"
#include "pocket/flight/wind_store.h"
#include "recorder_links.h"

CRecoveryFile* pgRecoveryFile = nullptr;

namespace {
constexpr double kMinBMovementKm = 0.008;
// About three hours of records at one a second.
constexpr size_t kMaxKeptLines = 10000;

// A declaration text ends at its terminating 0, or at the end of its 40 characters.
CString DeclarationText(const wchar_t (&text)[40]) { return CString(text, int(wcsnlen(text, 40))); }
}  // namespace

CString RecordingRefusedText(const CString& path) {
  CString text;
  text.Format(L"pocket*Sorvane cannot write the flight to\r\n\r\n'%s'\r\n\r\nThe storage may be full or taken out. The "
              L"records are kept in memory and written as soon as there is room again.",
              path.GetString());
  return text;
}

CRecoveryFile::CRecoveryFile(const CString& path) : CLineFile(path), pFixes(&gFixes) {}

BOOL CRecoveryFile::WriteLineLocked(const CString& line) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_kept.size() < kMaxKeptLines)
    m_kept.push_back(line);
  else
    ++m_lostLines;
  if (m_holding) return TRUE;
  return WriteKeptLocked();
}

bool CRecoveryFile::AppendWholeLine(const CString& line) {
  auto refused = [this] {
    m_refusal = GetLastError();
    return false;
  };
  // A storage taken out and put back: the file is opened again and goes on at its end.
  if (!m_file.IsOpen() && m_file.ReopenNT() != 1) return refused();
  if (m_tornFrom >= 0) {
    if (SetLength(m_tornFrom) != m_tornFrom) return refused();
    m_tornFrom = -1;
  }
  const long end = GetLength();
  if (end < 0 || SeekToEnd() != end) return refused();
  if (WriteLine(line)) return true;
  refused();
  // Half a line would glue the next record to it: the file ends at its last whole line.
  m_tornFrom = end;
  if (SetLength(end) == end) m_tornFrom = -1;
  return false;
}

BOOL CRecoveryFile::WriteKeptLocked() {
  while (!m_kept.empty()) {
    if (!AppendWholeLine(m_kept.front())) {
      if (!m_refusing) {
        m_refusing = true;
        // The pilot's message is on its way once the log says so.
        RecorderLinks().TellPilot(RecordingRefusedText(GetPath()));
        WriteLogLine(L"E: %s cannot be written (error %d): the records are kept in memory until it can\r\n",
                     GetPath().GetString(), int(m_refusal));
      }
      return FALSE;
    }
    m_kept.pop_front();
  }
  if (m_refusing) {
    m_refusing = false;
    WriteLogLine(L"I: %s is written again; records lost meanwhile: %d\r\n", GetPath().GetString(), int(m_lostLines));
    m_lostLines = 0;
  }
  return TRUE;
}

BOOL CRecoveryFile::WriteKeptLines() {
  CSingleLock lock(&m_lock, TRUE);
  return m_holding ? m_kept.empty() : WriteKeptLocked();
}

size_t CRecoveryFile::KeptLines() {
  CSingleLock lock(&m_lock, TRUE);
  return m_kept.size();
}

void CRecoveryFile::Empty() {
  CSingleLock lock(&m_lock, TRUE);
  m_kept.clear();
  m_lostLines = 0;
  m_tornFrom = -1;
  SetLength(0);
}

void CRecoveryFile::NotOpenedAndTold() {
  CSingleLock lock(&m_lock, TRUE);
  m_refusing = true;
}

void CRecoveryFile::HoldUntilTaskSelected() {
  CSingleLock lock(&m_lock, TRUE);
  m_holding = true;
}

void CRecoveryFile::TaskSelected() {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_holding) return;
  m_holding = false;
  // The header goes before the records held for it; a recovered flight goes on without one.
  if (m_headerDue) {
    const std::vector<CString> header = HeaderLinesDue();
    m_kept.insert(m_kept.begin(), header.begin(), header.end());
  }
  m_headerDue = false;
  WriteKeptLocked();
}

std::vector<CString> CRecoveryFile::HeaderLinesDue() {
  int day = 1, month = 1, year = 1970;
  FlightDateParts(pFixes->tFlightDate, day, month, year);
  IgcDeclaration declaration{DeclarationText(gDeclaration.pilot), DeclarationText(gDeclaration.gliderType),
                             DeclarationText(gDeclaration.callSign)};
  std::vector<IgcTaskPoint> points;
  if (pgTasks && CTasks::Valid(pgTasks->iCurrent)) {
    const STask& task = pgTasks->tasks[pgTasks->iCurrent];
    if (task.count >= 2)
      for (int i = 0; i < task.count && i < STask::kMaxPoints; ++i)
        points.push_back({task.points[i].waypoint.name, task.points[i].waypoint.latitude,
                          task.points[i].waypoint.longitude});
  }
  std::vector<CString> lines = IgcHeaderLines(GetIgcLoggerId(), day, month, year, declaration, points);
  lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(ContinueBegunHeader(lines)));
  return lines;
}

void CRecoveryFile::WriteHeader() {
  for (const CString& line : HeaderLinesDue()) WriteLineLocked(line);
}

size_t CRecoveryFile::ContinueBegunHeader(const std::vector<CString>& header) {
  if (!m_begunHeader.begun) return 0;
  const std::vector<CString> begun = std::move(m_begunHeader.lines);
  m_begunHeader = BegunHeader{};
  if (begun.size() <= header.size() && std::equal(begun.begin(), begun.end(), header.begin())) return begun.size();
  // Begun on another day, with another declaration or task, or damaged: the file holds no
  // fix yet, so the header is written anew in its place.
  CSingleLock lock(&m_lock, TRUE);
  SetLength(0);
  return 0;
}

void CRecoveryFile::StartRecording(const int32_t& t, const double& lat, const double& lon, const int16_t& baro,
                                   const int16_t& gps) {
  {
    CSingleLock lock(&m_lock, TRUE);
    // The header waits for the task; the B records meanwhile wait behind it.
    if (m_holding)
      m_headerDue = true;
    else
      WriteHeader();
  }
  WriteLogLine(L"I: Recording the flight in %s from %s\r\n", GetPath().GetString(), FormatIgcTime(t).GetString());
  // The last B record of an earlier flight must not swallow this flight's first record.
  dLastBLat = dLastBLon = 0;
  const float zero = 0;
  const int32_t noWind = 0;
  WriteBRecord(t, lat, lon, baro, gps, zero, zero, noWind);
  FixIndexUsers().ClearRoutes();
  FixIndexUsers().ResetTaskCompletion();
}

void CRecoveryFile::WriteBRecord(const int32_t& t, const double& lat, const double& lon, const int16_t& baro,
                                 const int16_t& gps, const float& climbAvg, const float& vario,
                                 const int32_t& newWind) {
  if (GreatCircleDistance(dLastBLat, dLastBLon, lat, lon) <= kMinBMovementKm) return;
  IgcWind wind{0, 0};
  if (newWind != 0 && pgWind) wind = IgcWind{pgWind->fCurSpeed, pgWind->fCurDirection};
  WriteLineLocked(IgcRecordB(t, lat, lon, baro, gps, climbAvg, vario, newWind != 0 ? &wind : nullptr));
  dLastBLat = lat;
  dLastBLon = lon;
}

BOOL CRecoveryFile::AppendGRecords() {
  std::vector<std::string> digests;
  if (!ComputeIgcDigests(GetPath(), digests)) return FALSE;
  CSingleLock lock(&m_lock, TRUE);
  if (!Open(kModeWrite | kModeNoTruncate, TRUE)) return FALSE;
  SeekToEnd();
  BOOL written = TRUE;
  for (const std::string& digest : digests) {
    CString line(L"G");
    for (char c : digest) line += wchar_t(c);
    written = WriteLine(line) && written;
  }
  Close();
  return written;
}
