// The serial thread: every 500 ms one step of the port machine (SerialPortState) opens,
// reads or closes the port object of the serial source. A read appends the raw bytes to
// the position thread's receive ring under pgPortMutex; nothing is parsed here.
//
// The thread is never killed. A restart (the position thread's watchdog posts
// kCmdRestartThreadSerial to the main window, which calls RestartThreadSerial) closes the
// port, which ends a read in progress at once, sets the stop event and joins the thread
// with a time-out; pgPortMutex stays, since other threads may be waiting on it.
#pragma once
#include <atomic>
#include <mutex>

#include "kernel/sync_classes.h"
#include "pocket/core/thread_gdi.h"

class CSerialComm;

inline constexpr DWORD kSerialStepMs = 500;
inline constexpr DWORD kSerialIdleMs = 1000;
inline constexpr DWORD kSerialStopWaitMs = 5000;

class CThreadSerial : public CThreadGDI {
 public:
  CThreadSerial(CWnd* owner, HDC hdc);
  // Clears bogThreadSerialRunning. The port object is not deleted: it belongs to the
  // serial source.
  ~CThreadSerial() override;

  // Raises bogThreadSerialRunning, then runs the step loop.
  BOOL InitInstance() override;
  void SingleStep() override;

  // The serial source hands its port object over (then sets SerialPortState 1) and takes
  // it back before deleting it; a step in progress finishes with it first.
  void SetComm(CSerialComm* comm);
  CSerialComm* TakeComm();
  // The position thread reads the port object's state under the position-source lock,
  // which also guards the hand-over.
  CSerialComm* Comm() const { return m_pComm.load(); }

 private:
  // One turn of the port machine; FALSE when the step only waits (no port object).
  BOOL RunPortMachine();

  mutable std::mutex m_commLock;  // held while a step uses the port object
  std::atomic<CSerialComm*> m_pComm{nullptr};
};

extern CThreadSerial* pgThreadSerial;
// Guards the receive ring and the hand-over's change of SerialPortState. Created by the
// first serial step that finds it missing; lives until DeletePortMutex at shut-down.
extern std::atomic<CMutex*> pgPortMutex;
// TRUE from the start of the serial thread's body until its object goes.
extern std::atomic<BOOL> bogThreadSerialRunning;

// Starts the serial thread as a worker (StartWorkerThread); TRUE on success.
BOOL StartSerialThread(CWnd* view, HDC hdc);
// Stops the serial thread cooperatively: clears its running flag, closes its port (a read
// in progress ends), sets the stop event and waits at most `waitMs` for it to end. TRUE
// when it ended and its object was deleted; FALSE leaves the object to finish alone (it is
// logged), never killed. The caller holds the position-source lock.
BOOL StopSerialThread(DWORD waitMs = kSerialStopWaitMs);
// The serial-thread restart, on the user-interface thread (command kCmdRestartThreadSerial):
// stops the thread, starts a fresh one with SerialPortState 1 and selects the serial
// source again without resetting the flight data.
void RestartThreadSerial(CWnd* view, HDC hdc);
// Shut-down, after every worker thread has stopped.
void DeletePortMutex();
