// The port object of the serial position source: a serial port "COMn:" or the test file
// "\NMEA.txt" that plays a recorded stream, read in blocks into the position thread's
// receive ring. The serial thread drives it (thread_serial.h); the position source
// creates and deletes it (thread_pos_sources.cpp).
#pragma once
#include <atomic>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "pocket/core/line_file.h"

class CThreadPos;
class IPositionPeers;

// The serial thread's port machine, SerialPortState.
enum SerialPortStates {
  kPortNotStarted = 0,
  kPortOpenRequested = 1,
  kPortOpenFailed = 2,
  kPortOpened = 3,
  kPortSilent = 4,  // open, the last read brought nothing
  kPortData = 5,    // the last read brought data
  kPortCloseRequested = 6,
  kPortCloseFailed = 7,
  kPortClosed = 8,
};

// Link state shown by the map's status mark (igPortStatus).
enum PortStatus { kStatusClosed = 0, kStatusOpenNoData = 1, kStatusNoFix = 2, kStatusFixes = 3 };
// Health of the position input (GpsLinkState).
enum GpsLinkStates { kLinkFixes = 0, kLinkNoData = 1, kLinkNoFix = 2 };

// Shared between the serial, position and user-interface threads; each is written whole.
extern std::atomic<int> SerialPortState;
extern std::atomic<int> igPortStatus;
extern std::atomic<int> GpsLinkState;
extern std::atomic<DWORD> tiSerialStep;  // tick of the end of the last serial step; 0 not armed
extern std::atomic<DWORD> tiSerialData;  // tick of the last read with data, or of an open
extern std::atomic<BOOL> bogNmeaTestFile;

// The devices of igGpsDevice with a SiRF chip set that must be switched to NMEA at the
// chosen speed; entry 0 (user defined) is also set by the settings file's own flag.
inline constexpr int kGpsDeviceCount = 23;
extern BOOL gSirfDevices[kGpsDeviceCount];
BOOL IsSirfDevice(int device);
// The Cambridge 10, 20 and 25 speak their own protocol until told to send NMEA.
inline BOOL IsCambridgeDevice(int device) { return device >= 1 && device <= 3; }

class CSerialComm {
 public:
  enum Mode { kModePort = 0, kModeTestFile = 2 };
  enum State { kOpen = 0, kOpenWithFixes = 1, kEndOfFile = 2, kClosed = 3, kOpenFailed = 4, kCloseFailed = 6 };
  static constexpr int kReceiveBytes = 2000;
  static constexpr int kSendBytes = 1032;
  static constexpr int kTestFileBlock = 200;

  // target: the position thread whose ring receives the bytes (null: pgThreadPos).
  explicit CSerialComm(int mode, CThreadPos* target = nullptr);
  ~CSerialComm();
  CSerialComm(const CSerialComm&) = delete;
  CSerialComm& operator=(const CSerialComm&) = delete;

  // 1 opened, 0 failed. Runs with the position, tile and optimisation threads paused.
  int Open();
  // Bytes that waited unparsed before the call plus the bytes it appended; 0 when closed.
  int Read();
  // 1 closed, 0 not. Safe from another thread while a read waits on the port: the read
  // ends at once.
  int Close();
  // 1 when the switch was written or the device needs none.
  int SwitchCambridgeToNmea();
  // 1 when nothing was needed; else whether the switch sentence was written.
  int InitSirf();

  // The pauses of the open (1.5 s for a Cambridge) end early when this event is set: the
  // serial thread hands in its stop event so that a restart never waits them out.
  void SetAbortEvent(HANDLE event) { m_abortEvent = event; }
  // Clears the line errors of the open port (the restart does it before closing).
  void ClearErrors();

  // Bytes the last Read took from the port or file (Read's result also counts the bytes
  // that still wait in the ring).
  int BytesLastRead() const { return m_lastRead; }
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  int GetMode() const { return m_mode; }
  const CString& GetName() const { return sName; }

 private:
  CThreadPos* Target() const;
  IPositionPeers& Peers() const;
  // Why the open failed; the handle is closed again so that a retry can take the port.
  int OpenFailed(const CString& reason);
  BOOL OpenPort(CString& failure);
  BOOL Write(const BYTE* bytes, DWORD count, DWORD& written);
  void Pause(DWORD milliseconds) const;
  // Appends under pgPortMutex; returns the bytes that waited before.
  int Deliver(const BYTE* bytes, int count);

  std::atomic<int> m_state{kClosed};
  CString sName;
  const int m_mode;
  CFileNoThrow fi;
  std::atomic<HANDLE> m_hPort{INVALID_HANDLE_VALUE};
  BYTE m_receive[kReceiveBytes];
  BYTE m_send[kSendBytes];
  CThreadPos* m_target;
  int m_lastRead = 0;
  HANDLE m_abortEvent = nullptr;
};
