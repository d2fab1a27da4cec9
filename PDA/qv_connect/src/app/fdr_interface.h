// CFDRInterface: the one way from the program to a flight recorder. It keeps the registered
// drivers and the one the user chose, runs the monitor thread that finds the recorder on the
// line and watches that it stays there, caches the flight directory and declaration read
// from the device, and offers one wrapper per page operation.
//
// Monitor cycle (the thread's whole life), under the lock:
//   monitoring off          nothing; sleep 1000 ms
//   state 0 or 1            ConnectDefault, then GetDeviceInfo; both 0: state 2, post
//                           WM_CHECK_FDR(1); sleep 1000 ms (2000 once connected)
//   state 2                 KeepAlive; non-zero: state 1, caches dropped, WM_CHECK_FDR(0)
// States: 0 never connected, 1 connection lost, 2 connected.
//
// One re-entrant lock guards the driver choice, the connection state and every driver call:
// a page holds it (GetLock) around a whole operation, and each wrapper enters it again.
// Messages to the window are posted, never sent, so the monitor never waits for the
// user-interface thread.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ini_items.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "kernel/sync_classes.h"
#include "ui/window_api.h"

#define WM_CHECK_FDR 0x7E9
#define WM_FOLDER_INVALID 0x7EA
#define WM_OPT_CHANGED 0x7EB

// The program's texts used here.
enum : UINT {
  IDS_FILE_EXISTS_OVERWRITE = 65057,
  IDS_TOO_MANY_TURNPOINTS = 65061,
  IDS_TOO_MANY_ROUTES = 65062,
};

class CFDRInterface {
 public:
  static constexpr DWORD kIdlePeriodMs = 1000;
  static constexpr DWORD kConnectedPeriodMs = 2000;
  static constexpr int kConnectionNone = 0;
  static constexpr int kConnectionLost = 1;
  static constexpr int kConnected = 2;

  // Starts the monitor thread (idle until StartFDRMonitor) unless told not to: tests drive
  // the cycle themselves through MonitorStep.
  explicit CFDRInterface(bool startMonitorThread = true);
  // Stops and joins the monitor thread, then deletes the drivers, last first.
  virtual ~CFDRInterface();
  CFDRInterface(const CFDRInterface&) = delete;
  CFDRInterface& operator=(const CFDRInterface&) = delete;

  // Registry and selection. The interface owns the registered drivers.
  void RegisterDriver(CFDRDriver* driver);
  int GetDriverCount() const { return static_cast<int>(m_drivers.size()); }
  // An index outside the registry means the current driver; "" when that is invalid too.
  CString GetDriverName(int index);
  int FindDriver(const CString& name);
  int SelectDriver(int index);
  int GetCurrentIndex() const { return m_current; }
  CFDRDriver* GetCurrentDriver();
  void GetDriverInfo(CDriverInfo& info);
  int GetPort();
  void SetPort(int port);
  int GetBaud();
  void SetBaud(int baud);
  int GetTimeout();
  void SetTimeout(int timeout);

  // Monitoring.
  bool StartFDRMonitor(HWND window);
  bool StopFDRMonitor();
  bool IsConnected();
  bool IsMonitoring();
  CCriticalSection& GetLock() { return m_lock; }
  void ResetDeviceCache();
  int State();

  // One monitor cycle; answers how long the thread then sleeps.
  DWORD MonitorStep();
  // Tests: shorter sleeps for the thread (the cycle's logic is unchanged).
  void SetPeriodsForTests(DWORD idleMs, DWORD connectedMs);

  // Device operations: 1 (SER_ERR_NoDevice) without touching the driver unless connected.
  SerErrorCode GetDeviceInfo(CDeviceInfo& info);
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress);
  // The target is the flight folder followed by the entry's file name, which must be one
  // plain name (answer 7 otherwise); an existing file is overwritten only after a Yes, be it
  // the file read or the file the driver makes of it for the pilot.
  SerErrorCode DownloadFlight(const CFlightDirEntry& entry, const CString& flightFolder, CString& path,
                              IDriverProgress* progress);
  // How many route points the current driver's recorder declares whole.
  CDeclarationRange DeclarationRange();
  SerErrorCode UploadDeclaration(CFDRDatabase& database, IDriverProgress* progress);
  // The reads change the database only when they succeed: the turnpoint and airport reads
  // then replace its turnpoints and routes (and empty the declared route), the declaration
  // read its declaration. The uploads refuse a database without turnpoints (answer 7), which
  // would only erase the recorder's own.
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress);
  SerErrorCode UploadTpAndRte(CFDRDatabase& database, IDriverProgress* progress);
  SerErrorCode DownloadTpAndRte(CFDRDatabase& database, IDriverProgress* progress);
  SerErrorCode UploadAirports(CFDRDatabase& database, IDriverProgress* progress);
  SerErrorCode DownloadAirports(CFDRDatabase& database, IDriverProgress* progress);
  SerErrorCode UploadFirmware(const CString& path, int language, IDriverProgress* progress);
  SerErrorCode UploadAirspace(CAirspaceSet& airspaces, IDriverProgress* progress);

 private:
  static DWORD ThreadMain(LPVOID self);
  void MonitorLoop();
  void Post(WPARAM connected);
  // Warns (OK only, and in the log) when the device holds fewer than the database has.
  void WarnLimit(UINT textId, int limit, int count);

  std::vector<CFDRDriver*> m_drivers;
  int m_current = -1;
  CIniStringItem m_storedDriver;
  std::atomic<bool> m_running{true};
  bool m_monitoring = false;
  HWND m_window = nullptr;
  int m_state = kConnectionNone;
  CDeviceInfo m_deviceInfo;
  CFlightDirList m_flightCache;
  CDeclaration m_declCache;
  HANDLE m_thread = nullptr;
  HANDLE m_wake = nullptr;  // set by the destructor so the thread does not sleep out its period
  CCriticalSection m_lock;
  std::atomic<DWORD> m_idleMs{kIdlePeriodMs};
  std::atomic<DWORD> m_connectedMs{kConnectedPeriodMs};
};
