// What goes to the receiver on an open (nothing at all for other devices, whose port is
// opened read-only):
//
//   device              bytes                                   when
//   Cambridge 10/20/25  0x03, 1.5 s pause, "nmea" 0x0D            every open; again every
//                                                               8 s while data come
//                                                               without fixes
//   SiRF chip set       "$PSRF100,1,<baud>,8,1,0*HH" CR LF       every open (NMEA output
//                       (HH: upper-case hex exclusive-or of the  at <baud>, 8N1)
//                       characters between '$' and '*')
//
// The test file "\NMEA.txt" is a recorded receive stream, played 200 bytes per serial
// step while at most 2000 bytes wait in the ring.
#include "serial_comm.h"

#include "base/last_error.h"
#include "base/ticks_time.h"
#include "kernel/file_io.h"
#include "kernel/serial_api.h"
#include "kernel/sync.h"
#include "nmea_log.h"
#include "pocket/core/gps_radio.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/thread_gdi.h"
#include "thread_pos.h"
#include "thread_serial.h"

std::atomic<int> SerialPortState{kPortNotStarted};
std::atomic<int> igPortStatus{kStatusClosed};
std::atomic<int> GpsLinkState{kLinkNoData};
std::atomic<DWORD> tiSerialStep{0};
std::atomic<DWORD> tiSerialData{0};
std::atomic<BOOL> bogNmeaTestFile{FALSE};

BOOL gSirfDevices[kGpsDeviceCount] = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                      FALSE, FALSE, FALSE, FALSE, TRUE,  TRUE,  FALSE, FALSE,
                                      FALSE, FALSE, TRUE,  FALSE, FALSE, TRUE,  TRUE};

BOOL IsSirfDevice(int device) {
  if (device < 0 || device >= kGpsDeviceCount) return FALSE;
  return gSirfDevices[device] || (device == 0 && bogSirfInit0);
}

namespace {

int Now() { return int(GetTickCount()); }

}  // namespace

CSerialComm::CSerialComm(int mode, CThreadPos* target) : sName(L"<NULL>"), m_mode(mode), m_target(target) {}

CSerialComm::~CSerialComm() {
  if (m_state != kClosed && m_state != kOpenFailed) Close();
  sName.Empty();
}

CThreadPos* CSerialComm::Target() const { return m_target != nullptr ? m_target : pgThreadPos; }

IPositionPeers& CSerialComm::Peers() const {
  CThreadPos* target = Target();
  return target != nullptr ? target->Peers() : InstalledPositionPeers();
}

void CSerialComm::Pause(DWORD milliseconds) const {
  if (m_abortEvent != nullptr) WaitForSingleObject(m_abortEvent, milliseconds);
  else Sleep(milliseconds);
}

void CSerialComm::ClearErrors() {
  DWORD errors = 0;
  COMSTAT status{};
  const HANDLE port = m_hPort;
  if (port != INVALID_HANDLE_VALUE) ClearCommError(port, &errors, &status);
}

BOOL CSerialComm::Write(const BYTE* bytes, DWORD count, DWORD& written) {
  written = 0;
  const HANDLE port = m_hPort;
  if (port == INVALID_HANDLE_VALUE) return FALSE;
  return WriteFile(port, bytes, count, &written, nullptr);
}

// The port's settings: 8 data bits, no parity, one stop bit at igBaudRate, no flow
// control, DTR and RTS on (some receivers take their power from them); a read waits at
// most 50 ms, or 20 ms after the last byte.
BOOL CSerialComm::OpenPort(CString& failure) {
  sName.Format(L"COM%d:", igComPort);
  bogNmeaTestFile = FALSE;
  const int device = igGpsDevice;
  const DWORD access =
      (IsCambridgeDevice(device) || IsSirfDevice(device)) ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  WriteLogLine(L"I: Opening COM-Port '%s'/%d bps... @ %d\r\n", sName.GetString(), igBaudRate, Now());
  const HANDLE port = CreateFile(sName.GetString(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    failure.Format(L"dw=%d, h=%d", int(GetLastError()), -1);
    return FALSE;
  }
  m_hPort = port;
  WriteLogLine(L"I: Serial interface '%s' is open @ %d - no errors!\r\n", sName.GetString(), Now());
  PurgeComm(port, PURGE_RXCLEAR);
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  if (!GetCommState(port, &dcb)) {
    failure.Format(L"GetCommState(), dw=%d", int(GetLastError()));
    return FALSE;
  }
  dcb.BaudRate = DWORD(igBaudRate);
  dcb.fBinary = 1;
  dcb.fParity = 1;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 1;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = 0;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  if (!SetCommState(port, &dcb)) {
    failure.Format(L"GetCommState(), dw=%d", int(GetLastError()));
    return FALSE;
  }
  COMMTIMEOUTS timeouts{};
  GetCommTimeouts(port, &timeouts);
  timeouts.ReadIntervalTimeout = 20;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 50;
  timeouts.WriteTotalTimeoutMultiplier = 10;
  timeouts.WriteTotalTimeoutConstant = 100;
  if (!SetCommTimeouts(port, &timeouts)) {
    failure.Format(L"SetCommTimeouts(), dw=%d", int(GetLastError()));
    return FALSE;
  }
  if (!SwitchCambridgeToNmea()) {
    failure = L"ReOpenCambridge10_25()";
    return FALSE;
  }
  if (!InitSirf()) WriteLogLine(L"E: Unable to initialize SiRF chip set @ %d.\r\n", Now());
  return TRUE;
}

int CSerialComm::OpenFailed(const CString& reason) {
  // A port left open after a failed step would stay locked against every later attempt.
  const HANDLE port = m_hPort.exchange(INVALID_HANDLE_VALUE);
  if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
  m_state = kOpenFailed;
  igPortStatus = kStatusClosed;
  GpsLinkState = kLinkNoData;
  Peers().SetThumbsMode(0);
  WriteLogLine(L"E: Open ERROR '%s' @ %d.\r\n", reason.GetString(), Now());
  return 0;
}

int CSerialComm::Open() {
  CPauseWorkers paused;
  tiSerialStep = tiSerialData = GetTickCount();
  if (m_mode == kModePort) {
    CString failure;
    if (!OpenPort(failure)) return OpenFailed(failure);
  } else if (m_mode == kModeTestFile) {
    bogNmeaTestFile = TRUE;
    sName = L"\\NMEA.txt";
    if (fi.OpenNT(sName, kModeRead | kShareDenyWrite) != 1) {
      CString failure;
      failure.Format(L"fi.Open(), sName=%s", sName.GetString());
      return OpenFailed(failure);
    }
  }
  m_state = kOpen;
  igPortStatus = kStatusOpenNoData;
  GpsLinkState = kLinkNoData;
  Peers().SetThumbsMode(0);
  return 1;
}

int CSerialComm::Deliver(const BYTE* bytes, int count) {
  CThreadPos* target = Target();
  CMutex* mutex = pgPortMutex;
  if (target == nullptr) return 0;
  CSingleLock lock(mutex);
  if (mutex != nullptr) lock.Lock();
  const int waiting = target->WaitingBytes();
  if (count > 0 && target->AppendReceived(bytes, count)) target->Peers().ShowPdaTitle();
  return waiting;
}

int CSerialComm::Read() {
  m_lastRead = 0;
  if (m_state != kOpen && m_state != kOpenWithFixes) return 0;
  if (m_mode == kModeTestFile) {
    // The file is fed only as fast as the position thread takes it.
    const int waiting = Deliver(nullptr, 0);
    if (waiting > kReceiveBytes) return waiting;
    const int got = fi.ReadNT(m_receive, kTestFileBlock);
    if (got <= 0) {
      m_state = kEndOfFile;
      igPortStatus = kStatusClosed;
      return waiting;
    }
    m_lastRead = got;
    LogNmeaBytes(m_receive, got);
    return Deliver(m_receive, got) + got;
  }
  if (m_mode != kModePort) return 0;
  const HANDLE port = m_hPort;
  const DWORD start = GetTickCount();
  DWORD got = 0;
  if (!ReadFile(port, m_receive, kReceiveBytes, &got, nullptr)) got = 0;
  const int duration = int(GetTickCount() - start);
  CThreadPos* target = Target();
  if (target != nullptr && duration > target->tiMaxReadFileWait) {
    target->tiMaxReadFileWait = duration;
    WriteLogLine(L"I: tiMaxReadFileWait=%d [ms] @ %.3f\r\n", duration, start * 0.001);
  }
  m_lastRead = int(got);
  LogNmeaBytes(m_receive, int(got));
  if (got == 0) return Deliver(nullptr, 0);
  return Deliver(m_receive, int(got)) + int(got);
}

int CSerialComm::Close() {
  if (m_mode != kModePort) {
    fi.CloseNT();
    m_state = kClosed;
    igPortStatus = kStatusClosed;
    return 1;
  }
  igPortStatus = kStatusClosed;
  if (sName.IsEmpty()) return 0;
  const HANDLE port = m_hPort.exchange(INVALID_HANDLE_VALUE);
  const intptr_t value = port == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(port);
  WriteLogLine(L"I: Closing COM-Port '%s': handle=%d(%u,%x) @ %d\r\n", sName.GetString(), int(value),
               unsigned(value), unsigned(value), Now());
  if (port == INVALID_HANDLE_VALUE) return 0;
  if (CloseHandle(port)) {
    m_state = kClosed;
    GpsLinkState = kLinkNoData;
    return 1;
  }
  WriteLogLine(L"E: Failed to close serial comm port @ %d\r\n", Now());
  m_state = kCloseFailed;
  return 0;
}

int CSerialComm::SwitchCambridgeToNmea() {
  if (!IsCambridgeDevice(igGpsDevice)) return 1;
  static const BYTE kEtx = 0x03;
  static const BYTE kNmea[5] = {'n', 'm', 'e', 'a', 0x0D};
  DWORD written = 0;
  if (!Write(&kEtx, 1, written) || written != 1) return 0;
  Pause(1500);
  if (!Write(kNmea, 5, written) || written != 5) return 0;
  return 1;
}

int CSerialComm::InitSirf() {
  if (!IsSirfDevice(igGpsDevice)) return 1;
  CString sentence;
  sentence.Format(L"$PSRF100,1,%d,8,1,0", igBaudRate);
  if (sentence.GetLength() + 5 > kSendBytes) return 0;
  const int length = AppendNmeaChecksum(m_send, sentence);
  CString shown = sentence;
  shown.TrimRight(L"\r\n");
  WriteLogLine(L"I: Initializing SiRF chip set '%s'... ", shown.GetString());
  DWORD written = 0;
  const BOOL ok = Write(m_send, DWORD(length), written);
  Pause(50);
  WriteLogLine(L"Done!\r\n");
  return ok;
}
