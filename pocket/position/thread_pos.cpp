#include "thread_pos.h"

#include "pocket/core/link_report.h"
#include "pocket/core/settings_vars.h"
#include "thread_serial.h"

CThreadPos* pgThreadPos = nullptr;
IPositionPeers* pgPositionPeers = nullptr;

IPositionPeers& InstalledPositionPeers() {
  static CNullPositionPeers noPeers;
  return InstalledLink(pgPositionPeers, noPeers, "IPositionPeers");
}

CThreadPos::CThreadPos(IPositionPeers* peers, CFlarm* flarm) : CThreadPos(nullptr, nullptr, peers, flarm) {}

CThreadPos::CThreadPos(CWnd* owner, HDC hdc, IPositionPeers* peers, CFlarm* flarm)
    : CThreadGDI(owner, hdc), m_peers(peers != nullptr ? peers : &InstalledPositionPeers()), m_flarm(flarm) {
  ResetInput();
}

void CThreadPos::ResetInput() {
  m_ring.Clear();
  m_extractor.Reset();
  m_sync.Reset();
  m_record.Reset();
  m_lastFixTime = 0;
  m_nextStepTick = 0;
}

CString CThreadPos::GetMonitorText() {
  CMutex* mutex = pgPortMutex;
  CSingleLock lock(mutex);
  if (mutex != nullptr && !lock.Lock(200)) return CString();
  return m_ring.GetMonitorText();
}

CString CThreadPos::GetNextSentence() {
  if (!GetNextSentence(m_sentence)) return CString();
  return CString(std::wstring_view(m_sentence));
}

BOOL CThreadPos::GetNextSentence(std::wstring& sentence) {
  return m_extractor.Next(m_ring, m_sync.Mode(), m_testFileMode, sentence);
}

void CThreadPos::BeginSentence(const CString& text) {
  m_fieldText = text.Str();
  m_fields.Begin(m_fieldText);
}

CString CThreadPos::NextField(int n) { return CString(m_fields.Next(n)); }

// Dispatch by identifier; which parser results count towards the fix and which altitude
// becomes valid is decided here, not in the parsers.
BOOL CThreadPos::ProcessSentence(const CString& text) {
  const std::wstring& s = text.Str();
  std::wstring_view id;
  if (m_ring.iProtocol == kProtocolPackets && s.compare(0, 2, L"$w") == 0) {
    id = std::wstring_view(s).substr(0, 3);
  } else {
    const size_t comma = s.find(L',');
    if (comma != std::wstring::npos) id = std::wstring_view(s).substr(0, comma);
  }
  BOOL complete = FALSE;
  CFlarm* flarm = HasFlarm() ? &Flarm() : nullptr;
  if (id == L"GPRMC") {
    if (ParseGPRMC(text)) {
      if (flarm != nullptr) {
        flarm->dOwnLat = m_record.latitude;
        flarm->dOwnLon = m_record.longitude;
        flarm->fOwnTrack = m_record.track;
      }
      complete = m_sync.OnRmc(m_record.time);
    }
  } else if (id == L"PGRMZ") {
    short altitude = 0;
    BOOL isGps = FALSE;
    ParsePGRMZ(text, altitude, isGps);
    if (isGps) {
      m_record.gpsAltitude = altitude;
      m_record.gpsAltitudeValid = TRUE;
    } else {
      m_record.baroAltitude = altitude;
      m_record.baroAltitudeValid = TRUE;
    }
  } else if (id == L"GPGGA") {
    if (ParseGPGGA(text)) {
      if (flarm != nullptr) {
        flarm->dOwnLat = m_record.latitude;
        flarm->dOwnLon = m_record.longitude;
      }
      complete = m_sync.OnGga(m_record.time);
      m_record.gpsAltitudeValid = TRUE;
    }
  } else if (id == L"$w-") {
    if (ParseBinaryPacket(text)) {
      complete = TRUE;
      m_record.baroAltitudeValid = TRUE;
    }
  } else if (id == L"PFLAU") {
    ParsePFLAU(text);
  } else if (id == L"PFLAA") {
    if (igInputFlags & kInputFlarmTargets) boProcessFlarmLAA(text);
  } else if (id == L"PQMC") {
    if (igFlightComputer == kFlightComputerQm22 && ParsePQMC(text)) m_record.baroAltitudeValid = TRUE;
  } else if (id == L"PZAN1") {
    ParsePZAN1(text);
    m_record.baroAltitudeValid = TRUE;
  } else if (id == L"PGCS") {
    ParsePGCS(text);
    m_record.baroAltitudeValid = TRUE;
  } else if (id == L"PCAID") {
    ParsePCAID(text);
    m_record.baroAltitudeValid = TRUE;
  } else if (id == L"LXWP0") {
    ParseLXWP0(text);
    m_record.baroAltitudeValid = TRUE;
  } else if (id == L"GPWIN") {
    ParseGPWIN(text);
    m_record.baroAltitudeValid = TRUE;
  } else if (id == L"GPVTG") {
    ParseGPVTG(text);
  } else if (id == L"w") {
    if (igFlightComputer == kFlightComputerC302) ParseW(text);
  } else if (id == L"PBB50") {
    if (igFlightComputer == kFlightComputerB50) {
      ParsePBB50(text);
      m_record.baroAltitudeValid = m_record.baroAltitude != kNoBaroAltitudeB50;
    } else {
      m_record.baroAltitudeValid = FALSE;
    }
  } else if (id == L"PSFS") {
    ParsePSFS(text);
  }
  m_peers->RefreshTimeThumb();
  if (!complete) return FALSE;
  // Validity stays from earlier sentences until the next reset, so a valid altitude keeps
  // its last value; one never delivered is sent as "none".
  if (!m_record.baroAltitudeValid) m_record.baroAltitude = kNoAltitude;
  if (!m_record.gpsAltitudeValid) m_record.gpsAltitude = kNoAltitude;
  return TRUE;
}
