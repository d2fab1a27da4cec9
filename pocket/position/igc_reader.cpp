#include "igc_reader.h"

#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "igc_records.h"
#include "position_peers.h"

#include <cwchar>

namespace {

// An altitude field: its decimal value, 0 when empty or not a number, cut to 16 bits.
short Altitude(const CString& line, int first) {
  const CString field = line.Mid(first, 5);
  return short(std::wcstol(field.GetString(), nullptr, 10));
}

}  // namespace

CIgcFile::CIgcFile(const CString& path, IPositionPeers* peers)
    : CLineFile(path), m_peers(peers != nullptr ? peers : &InstalledPositionPeers()) {
  Reset();
}

CIgcFile::~CIgcFile() {
  m_peers->ReoptimiseAll();
  Close();
}

void CIgcFile::Reset() {
  if (m_file.IsOpen()) m_state = kLineOpen;
  m_inBuffer = 0;
  m_readPos = 0;
  m_heldTime = -1;
  m_dayOffset = 0;
  m_heldLatitude = m_heldLongitude = 0;
  m_heldNoFix = 0;
  m_heldPressureAltitude = 0;
  m_heldGpsAltitude = 0;
  iStartMark = 1;
  m_damagedLogged = FALSE;
  m_anyReturned = FALSE;
  m_peers->DisarmGearWarning();
}

// The digits are checked before they are read: a damaged record would otherwise hand a
// position far off the earth, or a time beyond the day, to the fix store.
BOOL CIgcFile::ParseRecord(const CString& line, Record& record) const {
  if (!IgcBTimeAndPositionValid(line)) return FALSE;
  record.time = ParseHhmmss(line.Mid(1, 6));
  record.latitude = ParseIgcCoordinate(line.Mid(7, 8));
  record.longitude = ParseIgcCoordinate(line.Mid(15, 9));
  record.pressureAltitude = Altitude(line, 25);
  record.gpsAltitude = Altitude(line, 30);
  return TRUE;
}

int CIgcFile::GetNextFix(int& time, double& latitude, double& longitude, int& noFix, short& pressureAltitude,
                         short& gpsAltitude) {
  int delay = 1000;
  double distance = 0;
  BOOL returned = FALSE;
  BOOL parsed = FALSE;
  Record last{};
  auto returnHeld = [&] {
    time = m_heldTime;
    latitude = m_heldLatitude;
    longitude = m_heldLongitude;
    noFix = m_heldNoFix;
    pressureAltitude = m_heldPressureAltitude;
    gpsAltitude = m_heldGpsAltitude;
    returned = TRUE;
  };
  while (distance <= kMinMoveKm && GetState() < kLineEof) {
    const CString line = ReadLine();
    const BOOL atEnd = GetState() >= kLineEof;
    if (line.GetLength() < kMinRecordLength || line.GetAt(0) != L'B') continue;
    if (atEnd) {
      // A last line without its line end may have been cut off while it was written.
      if (m_heldTime >= 0) returnHeld();
      break;
    }
    Record record;
    if (!ParseRecord(line, record)) {
      if (!m_damagedLogged) {
        m_damagedLogged = TRUE;
        WriteLogLine(L"W: Replay '%s': damaged B record skipped.\r\n", m_path.GetString());
      }
      continue;
    }
    if (line.GetAt(24) != L'A' && !bogIgnoreNmeaWarnings) continue;
    record.time += m_dayOffset;
    if (m_heldTime >= 0 && record.time < m_heldTime) {
      m_dayOffset += 86400;
      record.time += 86400;
    }
    parsed = TRUE;
    last = record;
    if (m_heldTime < 0) {
      time = record.time;
      latitude = record.latitude;
      longitude = record.longitude;
      noFix = 0;
      pressureAltitude = record.pressureAltitude;
      gpsAltitude = record.gpsAltitude;
      returned = TRUE;
      break;
    }
    delay = (record.time - m_heldTime) * 1000;
    returnHeld();
    distance = GreatCircleDistance(m_heldLatitude, m_heldLongitude, record.latitude, record.longitude);
  }
  if (parsed) {
    m_heldTime = last.time;
    m_heldLatitude = last.latitude;
    m_heldLongitude = last.longitude;
    m_heldNoFix = 0;
    m_heldPressureAltitude = last.pressureAltitude;
    m_heldGpsAltitude = last.gpsAltitude;
  }
  if (returned) {
    m_anyReturned = TRUE;
  } else {
    noFix = 1;
    if (!m_anyReturned && !m_emptyLogged) {
      m_emptyLogged = TRUE;
      WriteLogLine(L"W: Replay '%s' holds no usable B record.\r\n", m_path.GetString());
    }
  }
  return delay;
}
