#include "pocket/core/thread_gdi.h"

#include "mfc/framework.h"

volatile int igPauseCount = 0;
volatile BOOL bogWorkersPaused = FALSE;

CThreadGDI::CThreadGDI(CWnd* owner, HDC hdc)
    : m_pMainWnd(owner),
      m_hdc(hdc),
      m_hStopEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_hStoppedEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->GetClientRect(&m_rcOwner);
}

CThreadGDI::~CThreadGDI() {
  if (m_hThread != nullptr) CloseHandle(m_hThread);
  CloseHandle(m_hStopEvent);
  CloseHandle(m_hStoppedEvent);
}

BOOL CThreadGDI::InitInstance() {
  if (m_hdc != nullptr) m_dc.Attach(m_hdc);
  while (WaitForSingleObject(m_hStopEvent, 0) == WAIT_TIMEOUT) SingleStep();
  if (m_hdc != nullptr) m_dc.Detach();
  return FALSE;
}

void CThreadGDI::Delete() { SetEvent(m_hStoppedEvent); }

DWORD CThreadGDI::ThreadRoutine(LPVOID self) {
  auto* thread = static_cast<CThreadGDI*>(self);
  thread->InitInstance();
  thread->Delete();
  return 0;
}

BOOL CThreadGDI::CreateThread(DWORD flags) {
  if (m_hStopEvent == nullptr || m_hStoppedEvent == nullptr) return FALSE;
  m_hThread = ::CreateThread(nullptr, 0, &CThreadGDI::ThreadRoutine, this, flags, nullptr);
  return m_hThread != nullptr;
}

BOOL CThreadGDI::SleepStep(DWORD milliseconds) const {
  return WaitForSingleObject(m_hStopEvent, milliseconds) == WAIT_OBJECT_0;
}

void CThreadGDI::StopAndDelete(CThreadGDI* thread) {
  if (thread == nullptr) return;
  SetEvent(thread->m_hStopEvent);
  if (thread->m_hThread != nullptr) {
    thread->SetThreadPriority(THREAD_PRIORITY_HIGHEST);
    WaitForSingleObject(thread->m_hStoppedEvent, INFINITE);
    WaitForSingleObject(thread->m_hThread, INFINITE);
  }
  delete thread;
}

void PauseWorkers() {
  bogWorkersPaused = TRUE;
  igPauseCount = igPauseCount + 1;
}

void ResumeWorkers() {
  int count = igPauseCount - 1;
  if (count < 0) count = 0;
  igPauseCount = count;
  if (count == 0) bogWorkersPaused = FALSE;
}
