/*
 * Stands between the program and the recorder drivers: a monitor thread connects the current
 * driver and keeps the link alive, while transfers asked for by the program run on that same
 * driver. The monitor step and the transfers hold m_lock for their whole run, so they never talk
 * to the recorder at once; methods call each other with it held, so the lock must let its owner in
 * again. Transfers answer SER_ERR_NoDevice until a monitor step has reached kConnected, which
 * needs StartFDRMonitor first. Downloads go into a cache or a copy and reach the caller's lists
 * only on success.
 */
#include "PDA/qv_connect/src/app/fdr_interface.h"

#include <functional>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/data/airspace_record.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "kernel/sync.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

CString LoadText(UINT id) {
  wchar_t buffer[512] = {};
  LoadString(nullptr, id, buffer, 512);
  return buffer;
}

constexpr int kDeclarationBlankId = -99;

// Runs a recorder read on a copy of the database's contents (from empty turnpoints, routes and
// declared route when `fromEmpty`) and keeps what it read only when the read succeeded: a read
// that fails or stops part way leaves the turnpoints, routes and declaration as they were, so
// no later save or transfer writes out what it left.
SerErrorCode ReadIntoCopy(CFDRDatabase& database, bool fromEmpty,
                          const std::function<SerErrorCode(CFDRDatabase&)>& read) {
  CFDRDatabase copy;
  // The contents are copied even when Clear follows, so whatever Clear leaves alone still comes
  // from the database and survives the assignment back.
  copy.AssignContents(database);
  if (fromEmpty) copy.Clear();
  const SerErrorCode code = read(copy);
  if (code != SER_ERR_Ok) {
    QV_LOG_ERROR(L"the read ended with error %d: the turnpoints, routes and declaration stay as they were", code);
    return code;
  }
  database.AssignContents(copy);
  return SER_ERR_Ok;
}

// A recorder's turnpoints are replaced whole: an empty set would only erase them.
bool RefuseEmptySet(const CFDRDatabase& database) {
  if (database.GetTurnpointCount() > 0) return false;
  QV_LOG_ERROR(L"no turnpoints to upload, the recorder keeps its own");
  return true;
}

}  // namespace

// Without the thread neither the event nor the thread is created, and MonitorStep runs only when
// called directly.
CFDRInterface::CFDRInterface(bool startMonitorThread)
    : m_storedDriver(L"common", L"FDR", L"Volkslogger"), m_declCache(-1) {
  if (!startMonitorThread) return;
  // A manual-reset event stays set, so the monitor ends its wait at once even when the destructor
  // sets it before the wait begins.
  m_wake = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // Created suspended so that the handle is stored and the priority set before the loop runs.
  m_thread = CreateThread(nullptr, 0, &CFDRInterface::ThreadMain, this, CREATE_SUSPENDED, nullptr);
  if (m_thread == nullptr) {
    QV_LOG_ERROR(L"CFDRInterface starting thread failed.");
    return;
  }
  SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_thread);
}

// Shuts down in a fixed order: stop the thread, disconnect the driver, then delete the drivers,
// newest first. Deleting them earlier would leave the thread calling an object that is gone.
CFDRInterface::~CFDRInterface() {
  QV_LOG_INFO(L"shutting down FDR Interface\n");
  {
    // Taking the lock waits for a step in progress. The block gives it back before the wait below,
    // because the thread may need it once more to finish; holding it there would block both for
    // good.
    CSingleLock guard(&m_lock, TRUE);
    m_running = false;
  }
  if (m_thread != nullptr) {
    SetEvent(m_wake);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    QV_LOG_INFO(L"FDR monitor stopped\n");
  }
  if (m_wake != nullptr) CloseHandle(m_wake);
  ResetDeviceCache();
  for (auto it = m_drivers.rbegin(); it != m_drivers.rend(); ++it) delete *it;
  m_drivers.clear();
}

DWORD CFDRInterface::ThreadMain(LPVOID self) {
  static_cast<CFDRInterface*>(self)->MonitorLoop();
  return 0;
}

// The sleep lies outside the lock, which MonitorStep holds only for its own run; in this gap the
// program's calls get their turn.
void CFDRInterface::MonitorLoop() {
  while (m_running) {
    const DWORD sleepMs = MonitorStep();
    if (!m_running) break;
    WaitForSingleObject(m_wake, sleepMs);
  }
}

// A sleep already begun keeps its old length; the new periods count from the end of the next step.
void CFDRInterface::SetPeriodsForTests(DWORD idleMs, DWORD connectedMs) {
  m_idleMs = idleMs;
  m_connectedMs = connectedMs;
}

// Does one cycle and returns how long to sleep after it. Without a connection it tries to connect
// and identify the recorder; with one it only checks that the recorder still answers. A lost
// connection is treated like none, so the next cycle tries again.
DWORD CFDRInterface::MonitorStep() {
  CSingleLock guard(&m_lock, TRUE);
  QV_LOG_INFO(L"CFDRInterface::start monitor run");
  if (m_monitoring) {
    CFDRDriver* driver = GetCurrentDriver();
    if (driver != nullptr) {
      const CString name = driver->GetName();
      QV_LOG_INFO(L"CFDRInterface::monitor logger %s", name.GetString());
      if (m_state != kConnected) {
        if (driver->ConnectDefault()) {
          if (driver->GetDeviceInfo(m_deviceInfo) != SER_ERR_Ok) {
            // Connected but unidentified: try afresh next cycle, never report it.
            QV_LOG_ERROR(L"reading device info for %s", name.GetString());
          } else {
            // The state is set before the message is posted, so a window that asks on receiving it
            // already finds the connection.
            m_state = kConnected;
            QV_LOG_INFO(L"connected to %s - %s", name.GetString(), m_deviceInfo.idText.GetString());
            Post(1);
          }
        }
      } else if (driver->KeepAlive() != SER_ERR_Ok) {
        m_state = kConnectionLost;
        // Drops the cached flight list and declaration, since a different recorder may be plugged
        // in next.
        ResetDeviceCache();
        Post(0);
        QV_LOG_INFO(L"disconnected from %s", name.GetString());
      }
    }
  }
  return m_state == kConnected ? m_connectedMs.load() : m_idleMs.load();
}

// Posting returns at once. The caller holds m_lock, so waiting for the window to handle the
// message could block for good if that window's thread were itself waiting for the lock.
void CFDRInterface::Post(WPARAM connected) {
  if (m_window != nullptr) PostMessage(m_window, WM_CHECK_FDR, connected, 0);
}

// Takes ownership: the destructor deletes the driver. Its index is its place in the list, and a
// name equal to the stored one makes it current, which restores the last choice. A null pointer is
// ignored.
void CFDRInterface::RegisterDriver(CFDRDriver* driver) {
  if (driver == nullptr) return;
  const CString name = driver->GetName();
  QV_LOG_INFO(L"register driver %s\n", name.GetString());
  CSingleLock guard(&m_lock, TRUE);
  m_drivers.push_back(driver);
  if (name == m_storedDriver.Get()) SelectDriver(GetDriverCount() - 1);
}

// An index outside the list, such as -1, means the current driver; the result is empty when there
// is none.
CString CFDRInterface::GetDriverName(int index) {
  CSingleLock guard(&m_lock, TRUE);
  if (index < 0 || index >= GetDriverCount()) index = m_current;
  if (index < 0 || index >= GetDriverCount()) return CString();
  return m_drivers[static_cast<size_t>(index)]->GetName();
}

int CFDRInterface::FindDriver(const CString& name) {
  CSingleLock guard(&m_lock, TRUE);
  for (int i = 0; i < GetDriverCount(); ++i)
    if (m_drivers[static_cast<size_t>(i)]->GetName() == name) return i;
  return -1;
}

// Returns the index in force afterwards, which is the old one when the request is out of range or
// already current, so the -1 of a failed FindDriver does no harm.
int CFDRInterface::SelectDriver(int index) {
  CSingleLock guard(&m_lock, TRUE);
  if (index < 0 || index >= GetDriverCount() || index == m_current) return m_current;
  // The old driver is disconnected before m_current changes, because ResetDeviceCache below acts
  // on the new one. Going from 0 to 3 disconnects driver 0 here and driver 3 there.
  if (m_current >= 0) DisconnectDriver(m_drivers[static_cast<size_t>(m_current)]);
  m_current = index;
  m_storedDriver.Set(m_drivers[static_cast<size_t>(index)]->GetName());
  ResetDeviceCache();
  return m_current;
}

// Not a plain getter: with no valid choice it selects driver 0, which also stores that driver's
// name. Null comes back only when no driver is registered.
CFDRDriver* CFDRInterface::GetCurrentDriver() {
  CSingleLock guard(&m_lock, TRUE);
  if ((m_current < 0 || m_current >= GetDriverCount()) && !m_drivers.empty()) SelectDriver(0);
  if (m_current < 0 || m_current >= GetDriverCount()) return nullptr;
  return m_drivers[static_cast<size_t>(m_current)];
}

void CFDRInterface::GetDriverInfo(CDriverInfo& info) {
  CSingleLock guard(&m_lock, TRUE);
  if (CFDRDriver* driver = GetCurrentDriver()) driver->DriverVersion(info);
}

// The port, speed and time-out calls act on whichever driver is current. With no driver the
// getters give fixed values, such as a time-out of 10, and the setters do nothing.
int CFDRInterface::GetPort() {
  CFDRDriver* driver = GetCurrentDriver();
  return driver ? driver->GetPort() : kPortAuto;
}
void CFDRInterface::SetPort(int port) {
  if (CFDRDriver* driver = GetCurrentDriver()) driver->SetPort(port);
}
int CFDRInterface::GetBaud() {
  CFDRDriver* driver = GetCurrentDriver();
  return driver ? driver->GetBaud() : kBaudAuto;
}
void CFDRInterface::SetBaud(int baud) {
  if (CFDRDriver* driver = GetCurrentDriver()) driver->SetBaud(baud);
}
int CFDRInterface::GetTimeout() {
  CFDRDriver* driver = GetCurrentDriver();
  return driver ? driver->GetTimeout() : 10;
}
void CFDRInterface::SetTimeout(int timeout) {
  if (CFDRDriver* driver = GetCurrentDriver()) driver->SetTimeout(timeout);
}

// Only sets what the thread looks at, so the first attempt to connect comes with its next step, up
// to one idle period later. When the port is not available the earlier window and monitoring state
// stay.
bool CFDRInterface::StartFDRMonitor(HWND window) {
  QV_LOG_INFO(L"CFDRInterface::StartFDRMonitor");
  CSingleLock guard(&m_lock, TRUE);
  CFDRDriver* driver = GetCurrentDriver();
  if (driver == nullptr || !driver->IsPortAvailable()) return false;
  m_window = window;
  m_monitoring = true;
  return true;
}

// Waits for a running step or transfer to end. After it no new message is posted to the window,
// though one already queued can still arrive.
bool CFDRInterface::StopFDRMonitor() {
  QV_LOG_INFO(L"CFDRInterface::StopFDRMonitor");
  CSingleLock guard(&m_lock, TRUE);
  m_monitoring = false;
  m_window = nullptr;
  if (m_current >= 0) DisconnectDriver(m_drivers[static_cast<size_t>(m_current)]);
  return true;
}

bool CFDRInterface::IsConnected() { return State() == kConnected; }

bool CFDRInterface::IsMonitoring() {
  CSingleLock guard(&m_lock, TRUE);
  return m_monitoring;
}

int CFDRInterface::State() {
  CSingleLock guard(&m_lock, TRUE);
  return m_state;
}

// Disconnects the current driver and empties both caches, so that data from one recorder is not
// handed out for another.
void CFDRInterface::ResetDeviceCache() {
  CSingleLock guard(&m_lock, TRUE);
  if (m_current >= 0 && m_current < GetDriverCount()) DisconnectDriver(m_drivers[static_cast<size_t>(m_current)]);
  m_flightCache.Clear();
  m_declCache.Reset();
  m_declCache.SetId(kDeclarationBlankId);
}

// Answers from what was read when the connection was made, without asking the recorder again.
SerErrorCode CFDRInterface::GetDeviceInfo(CDeviceInfo& info) {
  if (m_state != kConnected) return SER_ERR_NoDevice;
  info.Assign(m_deviceInfo);
  return SER_ERR_Ok;
}

SerErrorCode CFDRInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  QV_LOG_INFO(L"get fd...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDeviceInfo now;
  QV_LOG_INFO(L"read dev info...");
  if (const SerErrorCode code = driver->GetDeviceInfo(now); code != SER_ERR_Ok) return code;
  // The identity just read shows whether the cache belongs to this recorder. An empty cache looks
  // the same as one never filled, so a recorder without flights is asked again each time.
  if (now.deviceId == m_deviceInfo.deviceId && m_flightCache.GetCount() > 0) {
    QV_LOG_INFO(L"use cached version...");
    list = m_flightCache;
    return SER_ERR_Ok;
  }
  QV_LOG_INFO(L"read data from device");
  m_flightCache.Clear();
  const SerErrorCode code = driver->DownloadFlightList(m_flightCache, progress);
  // The caller's list is assigned only here, so a failed read leaves it as it was.
  if (code == SER_ERR_Ok) list = m_flightCache;
  // A list broken off half-way must not be handed out later as the recorder's whole list.
  else m_flightCache.Clear();
  return code;
}

SerErrorCode CFDRInterface::DownloadFlight(const CFlightDirEntry& entry, const CString& flightFolder, CString& path,
                                           IDriverProgress* progress) {
  QV_LOG_INFO(L"get flight %s (%d)...", entry.GetFileName().GetString(), entry.GetIndex());
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDeviceInfo now;
  if (const SerErrorCode code = driver->GetDeviceInfo(now); code != SER_ERR_Ok) {
    QV_LOG_INFO(L"EXIT read flight %d...retVal=%d", entry.GetIndex(), code);
    return code;
  }
  // The entry's index counts in the list of the recorder known since the connection; on another
  // recorder the same number could mean a different flight.
  if (now.deviceId != m_deviceInfo.deviceId) {
    QV_LOG_INFO(L"SER_ERR_DeviceChanged old=%d new=%d", m_deviceInfo.deviceId, now.deviceId);
    return SER_ERR_DeviceChanged;
  }
  // The name comes from the recorder: it may only name a file inside the flight folder.
  if (!IsSafeFileName(entry.GetFileName())) {
    QV_LOG_ERROR(L"download flight, refused file name from the recorder: %s", entry.GetFileName().GetString());
    return SER_ERR_Parameter;
  }
  if (progress) progress->Show();
  // Joined without a separator, so flightFolder must end in a backslash: "\qv_data\" and
  // "flight1.igc" give "\qv_data\flight1.igc".
  const CString target = flightFolder + entry.GetFileName();
  // The pilot's file may not be the one read (a raw flight is converted into a file beside
  // it): the question names the pilot's file when it is there, else the one read.
  const CString pilots = driver->FlightFileFor(target);
  const CString existing = FileExists(pilots) ? pilots : FileExists(target) ? target : CString();
  if (!existing.IsEmpty()) {
    QV_LOG_ERROR(L"download flight, IGC filename already at system: %s", existing.GetString());
    CString question;
    question.Format(LoadText(IDS_FILE_EXISTS_OVERWRITE), existing.GetString());
    // Any answer but Yes ends the download before the driver writes anything. The lock stays held
    // while the question is open, so the monitor pauses until it is answered.
    if (::MessageBox(m_window, question, LoadText(32781), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return SER_ERR_Cancelled;
  }
  QV_LOG_INFO(L"download flight prepared filename: %s", target.GetString());
  const SerErrorCode code = driver->DownloadFlight(entry.GetIndex(), target, 0, progress);
  // The path is filled in even when the download failed, so callers must look at the code before
  // using it.
  path = driver->FlightFileFor(target);
  return code;
}

CDeclarationRange CFDRInterface::DeclarationRange() {
  CSingleLock guard(&m_lock, TRUE);
  CFDRDriver* driver = GetCurrentDriver();
  return driver ? driver->DeclarationRange() : CDeclarationRange{};
}

// The driver's own limit on short names is asked for first, and the names are made in the caller's
// database before the declaration goes out.
SerErrorCode CFDRInterface::UploadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadDeclaration...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDriverInfo info;
  driver->DriverVersion(info);
  database.MakeShortNames(info.shortNameLength);
  return driver->UploadDeclaration(database.GetDeclaration(), progress);
}

SerErrorCode CFDRInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"DownloadDeclaration...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDeviceInfo now;
  if (const SerErrorCode code = driver->GetDeviceInfo(now); code != SER_ERR_Ok) return code;
  // Skips the transfer when the recorder is the same and the declaration still equals the one last
  // read from it. Once the pilot has edited it, the two differ and the recorder is read again.
  if (now.deviceId == m_deviceInfo.deviceId && database.GetDeclaration().Equals(m_declCache)) return SER_ERR_Ok;
  const SerErrorCode code =
      ReadIntoCopy(database, false, [&](CFDRDatabase& copy) { return driver->DownloadDeclaration(copy, progress); });
  if (code == SER_ERR_Ok) m_declCache = database.GetDeclaration();
  return code;
}

// The limit is put into the text before the count, so the string resource needs its two number
// places in that order. The warning does not stop the upload.
void CFDRInterface::WarnLimit(UINT textId, int limit, int count) {
  CString text;
  text.Format(LoadText(textId), limit, count);
  ::MessageBox(m_window, text, LoadText(32781), MB_OK | MB_ICONEXCLAMATION);
  QV_LOG_ERROR(L"%s", text.GetString());
}

SerErrorCode CFDRInterface::UploadTpAndRte(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadTpAndRte...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDriverInfo info;
  driver->DriverVersion(info);
  // Tested before the limits so that a refused upload shows no warning first.
  if (RefuseEmptySet(database)) return SER_ERR_Parameter;
  // With a limit of 500, a count of 620 warns and 500 does not. The whole database is still passed
  // to the driver.
  if (info.maxTurnpoints < database.GetTurnpointCount())
    WarnLimit(IDS_TOO_MANY_TURNPOINTS, info.maxTurnpoints, database.GetTurnpointCount());
  if (info.maxRoutes < database.GetRouteCount()) WarnLimit(IDS_TOO_MANY_ROUTES, info.maxRoutes, database.GetRouteCount());
  if (!database.MakeShortNames(info.shortNameLength)) return SER_ERR_NotSupported;
  return driver->UploadData(database, progress);
}

// Starts from empty lists, so the recorder's turnpoints and routes replace the present ones and
// are not mixed with them.
SerErrorCode CFDRInterface::DownloadTpAndRte(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"DownloadTpAndRte...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  return ReadIntoCopy(database, true, [&](CFDRDatabase& copy) { return driver->DownloadData(copy, progress); });
}

// Sends the database's turnpoints as airports, so their count is held against maxAirports; the
// number of routes plays no part.
SerErrorCode CFDRInterface::UploadAirports(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadAirports...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  CDriverInfo info;
  driver->DriverVersion(info);
  if (RefuseEmptySet(database)) return SER_ERR_Parameter;
  if (info.maxAirports < database.GetTurnpointCount())
    WarnLimit(IDS_TOO_MANY_TURNPOINTS, info.maxAirports, database.GetTurnpointCount());
  if (!database.MakeShortNames(info.shortNameLength)) return SER_ERR_NotSupported;
  return driver->UploadAirports(database, progress);
}

// Like DownloadTpAndRte, replaces the present turnpoints and routes when the read succeeds and
// changes nothing when it fails.
SerErrorCode CFDRInterface::DownloadAirports(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"DownloadAirports...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  CFDRDriver* driver = GetCurrentDriver();
  return ReadIntoCopy(database, true, [&](CFDRDatabase& copy) { return driver->DownloadAirports(copy, progress); });
}

SerErrorCode CFDRInterface::UploadFirmware(const CString& path, int language, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadFirmware...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  // MonitorStep reaches kConnected only through a driver, and drivers leave the list only in the
  // destructor, so the pointer is not null here. The lock keeps the monitor's keep-alive from
  // breaking into the update.
  return GetCurrentDriver()->UploadFirmware(path, language, progress);
}

SerErrorCode CFDRInterface::UploadAirspace(CAirspaceSet& airspaces, IDriverProgress* progress) {
  QV_LOG_INFO(L"Uploadairpsace...");
  CSingleLock guard(&m_lock, TRUE);
  if (m_state != kConnected) return SER_ERR_NoDevice;
  // A recorder's airspace is replaced whole: an empty set would only erase it.
  if (airspaces.m_airspaces.empty()) {
    QV_LOG_ERROR(L"no airspace to upload, the recorder keeps its own");
    return SER_ERR_Parameter;
  }
  return GetCurrentDriver()->UploadAirspace(airspaces, progress);
}
