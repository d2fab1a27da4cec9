#include "thread_serial.h"

#include "base/ticks_time.h"
#include "pocket/core/log_file.h"
#include "pos_source.h"
#include "serial_comm.h"

CThreadSerial* pgThreadSerial = nullptr;
std::atomic<CMutex*> pgPortMutex{nullptr};
std::atomic<BOOL> bogThreadSerialRunning{FALSE};

CThreadSerial::CThreadSerial(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {}

CThreadSerial::~CThreadSerial() { bogThreadSerialRunning = FALSE; }

BOOL CThreadSerial::InitInstance() {
  bogThreadSerialRunning = TRUE;
  return CThreadGDI::InitInstance();
}

void CThreadSerial::SetComm(CSerialComm* comm) {
  std::lock_guard<std::mutex> guard(m_commLock);
  if (comm != nullptr) comm->SetAbortEvent(m_hStopEvent);
  m_pComm = comm;
}

CSerialComm* CThreadSerial::TakeComm() {
  std::lock_guard<std::mutex> guard(m_commLock);
  return m_pComm.exchange(nullptr);
}

BOOL CThreadSerial::RunPortMachine() {
  std::lock_guard<std::mutex> guard(m_commLock);
  CSerialComm* comm = m_pComm;
  if (comm == nullptr || !bogThreadSerialRunning) return FALSE;
  switch (SerialPortState.load()) {
    case kPortOpenRequested:
      tiSerialData = GetTickCount();
      SerialPortState = comm->Open() ? kPortOpened : kPortOpenFailed;
      break;
    case kPortOpened:
      SerialPortState = kPortSilent;  // the first read follows one step later
      break;
    case kPortSilent:
    case kPortData:
      if (comm->Read() > 0) {
        // Bytes that only wait in the ring keep the position thread draining, but they
        // are no sign of life: the watchdog must still see a port that went silent.
        if (comm->BytesLastRead() > 0 || comm->GetMode() != CSerialComm::kModePort) tiSerialData = GetTickCount();
        SerialPortState = kPortData;
      } else {
        SerialPortState = kPortSilent;
      }
      break;
    case kPortCloseRequested:
      SerialPortState = comm->Close() ? kPortClosed : kPortCloseFailed;
      break;
    default:  // a failed open is retried only through the watchdog's restart
      break;
  }
  return TRUE;
}

void CThreadSerial::SingleStep() {
  if (m_pComm.load() == nullptr || !bogThreadSerialRunning) {
    SleepStep(kSerialIdleMs);
    return;
  }
  if (pgPortMutex.load() == nullptr) {
    auto* mutex = new CMutex();
    if (mutex->m_hObject == nullptr) {
      delete mutex;
      tiSerialStep = GetTickCount();
      SleepStep(200);
      return;
    }
    pgPortMutex = mutex;
    if (SleepStep(200)) return;
  }
  if (!RunPortMachine()) {
    SleepStep(kSerialIdleMs);
    return;
  }
  tiSerialStep = GetTickCount();
  SleepStep(kSerialStepMs);
}

BOOL StartSerialThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThreadSerial, view, hdc); }

BOOL StopSerialThread(DWORD waitMs) {
  CThreadSerial* thread = pgThreadSerial;
  if (thread == nullptr) return TRUE;
  pgThreadSerial = nullptr;
  bogThreadSerialRunning = FALSE;
  // Closing the port ends a read in progress; a test file is left to the thread, which
  // reads it in short blocks anyway.
  CSerialComm* comm = thread->Comm();
  if (comm != nullptr && comm->GetMode() == CSerialComm::kModePort) {
    comm->ClearErrors();
    comm->Close();
  }
  SetEvent(thread->m_hStopEvent);
  if (thread->m_hThread != nullptr && WaitForSingleObject(thread->m_hStoppedEvent, waitMs) != WAIT_OBJECT_0) {
    // Its port is closed and its stop event set, so the step in hand ends soon; the
    // object stays for it rather than being pulled away underneath.
    WriteLogLine(L"E: Serial thread did not stop within %u ms @ %d.\r\n", unsigned(waitMs), int(GetTickCount()));
    return FALSE;
  }
  // The port object goes with the thread: the restart creates a fresh one through the
  // serial source, and nothing else refers to the old one.
  delete thread->TakeComm();
  CThreadGDI::StopAndDelete(thread);
  return TRUE;
}

void RestartThreadSerial(CWnd* view, HDC hdc) {
  tiSerialData = 0;
  {
    // The position thread reaches the serial thread and its port object only under this
    // lock, so neither goes while it uses them.
    CPosSource* source = pgPosSource;
    if (source != nullptr) source->m_lock.Lock();
    StopSerialThread();
    WriteLogLine(L"OnRestartThreadSerial() TERMINATEThread() OK @ %d.\r\n", int(GetTickCount()));
    SerialPortState = kPortOpenRequested;
    StartSerialThread(view, hdc);
    WriteLogLine(L"OnRestartThreadSerial() StartSerialThread() OK @ %d.\r\n", int(GetTickCount()));
    igSourceActive[kSourceSerial] = 0;
    if (source != nullptr) {
      source->m_resetOnSerialStart = FALSE;  // the flight data survive the restart
      source->SelectSource(kSourceSerial, 1);
    }
    if (source != nullptr) source->m_lock.Unlock();
  }
  Sleep(200);
}

void DeletePortMutex() { delete pgPortMutex.exchange(nullptr); }
