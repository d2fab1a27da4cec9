// The one abstract driver class through which the recorder-link program talks to every kind
// of flight recorder, and the records that cross it. Every driver operation answers a
// SerErrorCode; an operation a driver does not offer answers 11 (SER_ERR_NotSupported).
//
// Each driver keeps three settings in section "common": <prefix>baud (512 = the driver's
// default code), <prefix>port (99 = auto) and <prefix>timeout (seconds, 10).
#pragma once

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/ini_items.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "base/cstring.h"
#include "mfc/object.h"

class CFlightDirList;
class CDeclaration;
class CFDRDatabase;
struct CAirspaceSet;

// Capability bits of CDriverInfo::capabilities: each one selects a page of the program.
enum : int {
  SIO_DEVICE_DataDownload = 0x0001,
  SIO_DEVICE_DataUpload = 0x0002,
  SIO_DEVICE_FlightDownload = 0x0004,
  SIO_DEVICE_DeclarationUpload = 0x0010,
  SIO_DEVICE_UploadAirspace = 0x2000,
  SIO_DEVICE_UploadAirports = 0x4000,
  SIO_DEVICE_UploadFirmware = 0x8000,
};

// What a driver tells of itself (DriverVersion); callable connected or not.
struct CDriverInfo {
  CString version;
  CString name;  // the driver's identity everywhere
  CString maker;
  int capabilities = 0;
  int baudMask = 0;
  int defaultBaud = kBaudAuto;
  int aux1 = 0;
  int aux2 = 0;
  int maxTurnpoints = 0;  // -1: none
  int maxRoutes = 0;
  int maxRoutePoints = 0;
  int maxAirports = 0;
  int shortNameLength = 0;
  int aux3 = 0;
  BYTE auxFlags[4] = {1, 1, 1, 0};
  CString firmwareExtension;
};

// The identity of the device that answers; another deviceId means another recorder.
class CDeviceInfo {
 public:
  CString idText;    // shown as "Logger ID"
  CString maker;
  CString firmware;  // shown as "Version"
  int deviceId = 0;
  void Assign(const CDeviceInfo& other) { *this = other; }
};

// How many route points a declaration holds on the recorder, both bounds included. A route
// outside the range cannot be declared whole: it is refused before anything is sent.
struct CDeclarationRange {
  int fewest = 0;
  int most = 1 << 30;
  bool Holds(int points) const { return points >= fewest && points <= most; }
};

struct CConnectParams {
  int port = 1;
  int baud = kBaudAuto;
  int timeout = 1;  // seconds
  int flag = 1;
  CString text;
  int trailing = 0;
};

class CFDRDriver : public CObject {
 public:
  explicit CFDRDriver(const CString& prefix);
  ~CFDRDriver() override = default;

  virtual SerErrorCode DriverVersion(CDriverInfo& info) = 0;
  virtual SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) = 0;
  virtual SerErrorCode DisconnectDevice() = 0;
  virtual SerErrorCode KeepAlive() = 0;
  virtual SerErrorCode GetDeviceInfo(CDeviceInfo& info) = 0;
  virtual SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress);
  // Writes the flight with the recorder's index at `path`.
  virtual SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress);
  // The file the pilot gets from a DownloadFlight to `path`: that path itself, unless the
  // driver converts what it read into a file of its own name.
  virtual CString FlightFileFor(const CString& path) { return path; }
  virtual CDeclarationRange DeclarationRange() const { return {}; }
  virtual SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress);
  virtual SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress);
  virtual SerErrorCode UploadData(CFDRDatabase& database, IDriverProgress* progress);
  virtual SerErrorCode DownloadData(CFDRDatabase& database, IDriverProgress* progress);
  virtual SerErrorCode UploadAirports(CFDRDatabase& database, IDriverProgress* progress);
  virtual SerErrorCode DownloadAirports(CFDRDatabase& database, IDriverProgress* progress);
  virtual SerErrorCode UploadAirspace(CAirspaceSet& airspaces, IDriverProgress* progress);
  // language: 7 German, 9 English.
  virtual SerErrorCode UploadFirmware(const CString& path, int language, IDriverProgress* progress);

  CString GetName();
  // Every connection uses port 1; the stored port is only shown and edited.
  int GetPort() const { return 1; }
  int GetStoredPort() const { return m_port.Get(); }
  void SetPort(int port) { m_port.Set(port); }
  // The stored code, or the driver's default code when the stored one is 512 (auto).
  int GetBaud();
  int GetStoredBaud() const { return m_baud.Get(); }
  void SetBaud(int baud) { m_baud.Set(baud); }
  int GetTimeout() const { return m_timeout.Get(); }
  void SetTimeout(int timeout) { m_timeout.Set(timeout); }
  bool IsPortAvailable() const { return IsComPortAvailable(m_port.Get()); }
  // ConnectDevice on port 1 with the effective baud code, 1 s, flag 1 and no text.
  bool ConnectDefault();
  CString Prefix() const { return m_prefix; }

 private:
  CString m_prefix;
  CIniIntItem m_baud;
  CIniIntItem m_port;
  CIniIntItem m_timeout;
};

// Closes the driver's link; used by the recorder interface.
void DisconnectDriver(CFDRDriver* driver);
