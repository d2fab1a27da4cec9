// The position thread's step: watchdog of the serial thread, source changes, and the paced
// processing of the active sources into fixes.
#include <cfloat>

#include "base/ticks_time.h"
#include "igc_reader.h"
#include "mfc/framework.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pos_source.h"
#include "serial_comm.h"
#include "thread_pos.h"
#include "thread_serial.h"
#include "ui/window_api.h"

namespace {

int LocalSecondsOfDay() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

}  // namespace

CThreadPos::~CThreadPos() {
  if (m_pIgc != nullptr && StopSource(kSourceReplay)) igSourceActive[kSourceReplay] = 0;
  if (m_startedSerial && igSourceActive[kSourceSerial] && StopSource(kSourceSerial))
    igSourceActive[kSourceSerial] = 0;
}

BOOL CThreadPos::InitInstance() { return CThreadGDI::InitInstance(); }

DWORD CThreadPos::PauseOfSpeed(int speed) {
  static const DWORD kPause[10] = {3600000, 6400, 3200, 1600, 800, 400, 200, 100, 50, 0};
  if (speed < 0) speed = 0;
  if (speed > 9) speed = 9;
  return kPause[speed];
}

void CThreadPos::ScheduleNextStep() {
  m_nextStepTick = m_lastStepTick + PauseOfSpeed(igReplaySpeed);
  if (m_nextStepTick == 0) m_nextStepTick = 1;  // 0 means "at once"
}

BOOL CThreadPos::CheckSerialWatchdog() {
  if (igSourceActive[kSourceReplay] || bogWorkersPaused || bogNmeaTestFile) return FALSE;
  const DWORD now = GetTickCount();
  const DWORD step = tiSerialStep;
  const DWORD data = tiSerialData;
  const BOOL stepLate = step != 0 && now - step > kSerialStepTimeoutMs;
  const BOOL dataLate = data != 0 && now - data > kSerialDataTimeoutMs;
  if (!stepLate && !dataLate) return FALSE;
  tiSerialStep = 0;
  tiSerialData = 0;
  HWND target = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
  if (target == nullptr) target = pgMainWnd;
  if (target != nullptr) PostMessage(target, WM_COMMAND, kCmdRestartThreadSerial, 0);
  return TRUE;
}

void CThreadPos::ResetFlarm(const wchar_t* where) {
  if (!HasFlarm()) return;
  CSingleLock lock(&Flarm().mutex);
  if (lock.Lock(kFlarmMutexWaitMs)) {
    Flarm().Reset();
    return;
  }
  const int t = m_peers->CurrentTime();
  WriteLogLine(L"I: %s mutex blocked @ %d / %02d:%02d:%02d!\r\n", where, int(GetTickCount()), t / 3600 % 24,
               t / 60 % 60, t % 60);
}

void CThreadPos::SingleStep() {
  CheckSerialWatchdog();
  CPosSource* source = pgPosSource;
  BOOL produced = FALSE;
  if (source != nullptr) {
    CSingleLock lock(&source->m_lock, TRUE);
    for (int kind = 0; kind < kSourceKinds; ++kind) {
      if (!igSourceActive[kind] || igSourceWanted[kind]) continue;
      if (StopSource(kind)) igSourceActive[kind] = 0;
      m_peers->SetFlarmThumbField(1, -1.0f);
      ResetFlarm(L"CThreadPos::SingleStep");
    }
    for (int kind = 0; kind < kSourceKinds; ++kind) {
      if (igSourceWanted[kind] && !igSourceActive[kind] && StartSource(kind)) igSourceActive[kind] = 1;
    }
    const DWORD now = GetTickCount();
    if (m_nextStepTick == 0 || int(now - m_nextStepTick) >= 0) {
      for (int kind = 0; kind < kSourceKinds; ++kind)
        if (igSourceActive[kind]) ProcessSource(kind, produced);
      m_lastStepTick = now;
      ScheduleNextStep();
    }
  }
  if (produced) m_peers->UpdateReachable();
  SleepStep(kPosStepMs);
}

void CThreadPos::ProcessSource(int kind, BOOL& produced) {
  if (kind == kSourceSerial) ProcessSerial(produced);
  else if (kind == kSourceReplay) ProcessReplay(produced);
}

BOOL CThreadPos::TakeSentence(CString& text) {
  CMutex* mutex = pgPortMutex;
  if (!bogThreadSerialRunning || mutex == nullptr) return FALSE;
  CSingleLock lock(mutex);
  if (!lock.Lock(200)) return FALSE;
  text = m_ring.iProtocol == kProtocolPackets ? GetNextPacket() : GetNextSentence();
  return !text.IsEmpty();
}

void CThreadPos::ProcessSerial(BOOL& produced) {
  CThreadSerial* serial = pgThreadSerial;
  CSerialComm* comm = serial != nullptr && bogThreadSerialRunning ? serial->Comm() : nullptr;
  if (comm == nullptr) return;
  if (comm->GetState() == CSerialComm::kEndOfFile) {
    if (bogReplayLoop) RestartSerialSource();
    return;
  }
  if (comm->GetState() != CSerialComm::kOpen && comm->GetState() != CSerialComm::kOpenWithFixes) return;
  m_testFileMode = bogNmeaTestFile;
  BOOL handedOver = FALSE;
  if (SerialPortState == kPortData) {
    CString text;
    // The test file plays one fix per paced step, so that the replay speed sets its rate.
    while (!(m_testFileMode && handedOver) && TakeSentence(text)) {
      if (!ProcessSentence(text)) continue;
      HandOverFix(*comm);
      handedOver = TRUE;
      produced = TRUE;
    }
  }
  CheckFixGap(*comm);
}

void CThreadPos::HandOverFix(CSerialComm& comm) {
  if (comm.GetState() == CSerialComm::kOpen) comm.SetState(CSerialComm::kOpenWithFixes);
  const PositionRecord& r = m_record;
  if (m_peers->FixCount() == 0) {
    m_peers->AddFirstFix(r.time, r.latitude, r.longitude, r.baroAltitude, r.gpsAltitude);
    return;
  }
  if (!m_peers->AddFix(r.time, r.latitude, r.longitude, r.baroAltitude, r.gpsAltitude, r.groundSpeed, r.track,
                       r.averager, r.vario))
    return;
  m_record.ClearDerived();
  OnDataResumed();
  m_lastFixTime = LocalSecondsOfDay();
}

void CThreadPos::CheckFixGap(CSerialComm& comm) {
  int gap = LocalSecondsOfDay() - m_lastFixTime;
  if (gap < 0) gap += 86400;
  if (gap <= kFixGapS) return;
  if (SerialPortState == kPortSilent) {
    if (GpsLinkState == kLinkNoData) return;
    m_record.time = -1;
    igPortStatus = kStatusOpenNoData;
    GpsLinkState = kLinkNoData;
    m_peers->SetThumbsMode(0);
    return;
  }
  if (gap % kCambridgeResendS == 0) comm.SwitchCambridgeToNmea();
  if (GpsLinkState == kLinkNoFix) return;
  igPortStatus = kStatusNoFix;
  GpsLinkState = kLinkNoFix;
  m_peers->SetThumbsMode(1);
}

void CThreadPos::ProcessReplay(BOOL& produced) {
  if (igReplaySpeed == 0 || m_pIgc == nullptr) return;
  if (m_pIgc->GetState() == kLineEof && bogReplayLoop) RewindReplay();
  if (m_pIgc->GetState() != kLineOpen && m_pIgc->GetState() != kLineReading) return;
  int time = 0;
  int noFix = 0;
  double lat = 0;
  double lon = 0;
  short baro = kNoAltitude;
  short gps = kNoAltitude;
  m_pIgc->GetNextFix(time, lat, lon, noFix, baro, gps);
  if (noFix) {
    if (GpsLinkState != kLinkNoFix) {
      GpsLinkState = kLinkNoFix;
      m_peers->SetThumbsMode(1);
    }
    return;
  }
  OnDataResumed();
  m_peers->RefreshTimeThumb();
  const BOOL first = m_pIgc->iStartMark != 0;
  if (first) {
    // The reader returns its first record twice: this copy goes.
    m_pIgc->iStartMark = 0;
    m_pIgc->GetNextFix(time, lat, lon, noFix, baro, gps);
    if (noFix) return;
    OnDataResumed();
  }
  m_record.time = time;
  m_record.latitude = lat;
  m_record.longitude = lon;
  m_record.baroAltitude = baro;
  m_record.gpsAltitude = gps;
  if (baro != kNoAltitude) m_record.baroAltitudeValid = TRUE;
  if (gps != kNoAltitude) m_record.gpsAltitudeValid = TRUE;
  if (m_peers->FixCount() == 0) {
    m_peers->AddFirstFix(time, lat, lon, baro, gps);
  } else {
    m_peers->AddFix(time, lat, lon, baro, gps, -1.0f, -1.0f, -1.0f, FLT_MAX);
  }
  produced = TRUE;
}

void CThreadPos::OnDataResumed() {
  if (GpsLinkState == kLinkFixes) return;
  igPortStatus = kStatusFixes;
  GpsLinkState = kLinkFixes;
  m_peers->SetThumbsMode(-2);
  UpdateAltitudeSourceLabel();
}

void CThreadPos::UpdateAltitudeSourceLabel() {
  if (m_record.baroAltitudeValid != m_record.gpsAltitudeValid) m_altCaptionGps = m_record.gpsAltitudeValid;
  m_peers->SetAltitudeTitle(m_altCaptionGps ? CString(L"GPS") : CString(L"barom."));
}
