// Start and stop of the position sources on the position thread, under the
// position-source lock.
#include "igc_reader.h"
#include "pocket/core/file_helpers.h"
#include "pos_source.h"
#include "serial_comm.h"
#include "thread_pos.h"
#include "thread_serial.h"

namespace {

const wchar_t kTestFile[] = L"\\NMEA.txt";

}  // namespace

void CThreadPos::ResetFlightDataAll() {
  m_peers->ResetFlightData();
  ResetFlarm(L"ResetFlightData");
}

BOOL CThreadPos::StartSource(int kind) {
  if (kind == kSourceSerial) {
    CThreadSerial* serial = pgThreadSerial;
    if (!bogThreadSerialRunning || serial == nullptr) return FALSE;
    SerialPortState = kPortNotStarted;
    const int mode = PathExists(kTestFile, FALSE) ? CSerialComm::kModeTestFile : CSerialComm::kModePort;
    delete serial->TakeComm();  // a port object left by an earlier start
    serial->SetComm(new CSerialComm(mode, this));
    SerialPortState = kPortOpenRequested;
    if (pgPosSource == nullptr || pgPosSource->m_resetOnSerialStart) ResetFlightDataAll();
    ResetInput();
    m_startedSerial = TRUE;
    return TRUE;
  }
  ResetInput();
  if (kind != kSourceReplay) return FALSE;
  delete m_pIgc;
  m_pIgc = new CIgcFile(pgPosSource != nullptr ? pgPosSource->m_replayPath : CString(), m_peers);
  if (!m_pIgc->Open(kModeRead | kShareDenyWrite, FALSE)) {
    delete m_pIgc;
    m_pIgc = nullptr;
    return FALSE;  // still wanted: the next step tries again
  }
  m_pIgc->Reset();
  igReplaySpeed = igReplayStartSpeed.load();
  bogReplayActive = TRUE;
  ResetFlightDataAll();
  return TRUE;
}

BOOL CThreadPos::StopSource(int kind) {
  GpsLinkState = kLinkNoData;
  if (kind == kSourceSerial) {
    CThreadSerial* serial = pgThreadSerial;
    if (!bogThreadSerialRunning || serial == nullptr) return FALSE;
    delete serial->TakeComm();  // closes an open port
    m_startedSerial = FALSE;
    return TRUE;
  }
  if (kind != kSourceReplay) return FALSE;
  if (m_pIgc != nullptr) {
    RewindReplay();  // a stopped replay leaves no fixes behind
    delete m_pIgc;
    m_pIgc = nullptr;
  }
  bogReplayActive = FALSE;
  igPortStatus = kStatusClosed;
  GpsLinkState = kLinkNoData;
  return TRUE;
}

void CThreadPos::RestartSerialSource() {
  ResetFlightDataAll();
  StopSource(kSourceSerial);
  SleepStep(2000);
  StartSource(kSourceSerial);
  GpsLinkState = kLinkNoData;
  ResetFlarm(L"CThreadPos::RestartSerialSource");
  OnDataResumed();
}

void CThreadPos::RewindReplay() {
  ResetFlightDataAll();
  if (m_pIgc == nullptr) return;
  m_pIgc->SeekToBegin();
  m_pIgc->Reset();
}
