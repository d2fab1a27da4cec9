// Writing the recovery file: header, B records and the G records.
#include "recovery_file.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "fix_index_users.h"
#include "fixes.h"
#include "flight_date.h"
#include "igc_records.h"
#include "igc_security.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/task.h"
#include "pocket/flight/wind_store.h"

CRecoveryFile* pgRecoveryFile = nullptr;

namespace {
constexpr double kMinBMovementKm = 0.008;

// A declaration text ends at its terminating 0, or at the end of its 40 characters.
CString DeclarationText(const wchar_t (&text)[40]) { return CString(text, int(wcsnlen(text, 40))); }
}  // namespace

CRecoveryFile::CRecoveryFile(const CString& path) : CLineFile(path), pFixes(&gFixes) {}

BOOL CRecoveryFile::WriteLineLocked(const CString& line) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_holding) {
    m_held.push_back(line);
    return TRUE;
  }
  return WriteLine(line);
}

void CRecoveryFile::HoldUntilTaskSelected() {
  CSingleLock lock(&m_lock, TRUE);
  m_holding = true;
}

void CRecoveryFile::TaskSelected() {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_holding) return;
  m_holding = false;
  const std::vector<CString> held = std::move(m_held);
  m_held.clear();
  // A recovered flight goes on without a new header.
  if (m_headerDue) WriteHeader();
  m_headerDue = false;
  for (const CString& line : held) WriteLine(line);
}

void CRecoveryFile::WriteHeader() {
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
  const std::vector<CString> lines = IgcHeaderLines(GetIgcLoggerId(), day, month, year, declaration, points);
  for (size_t i = ContinueBegunHeader(lines); i < lines.size(); ++i) WriteLineLocked(lines[i]);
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
