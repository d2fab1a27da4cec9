/*
 * Supplies what recorder drivers share: the stored settings, refusals for the optional operations,
 * and queries answered through the virtual methods of the concrete driver. GetName and GetBaud ask
 * DriverVersion, and ConnectDefault passes the resulting baud code to ConnectDevice. Both of those
 * are pure virtual here, so these helpers can run only once the derived object is built.
 */
#include "PDA/qv_connect/src/common/fdr_driver.h"

CFDRDriver::CFDRDriver(const CString& prefix)
    : m_prefix(prefix),
      m_baud(L"common", prefix + L"baud", kBaudAuto),
      m_port(L"common", prefix + L"port", kPortAuto),
      m_timeout(L"common", prefix + L"timeout", 10) {}

SerErrorCode CFDRDriver::DownloadFlightList(CFlightDirList&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::DownloadFlight(int, const CString&, int, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::UploadDeclaration(CDeclaration&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::DownloadDeclaration(CFDRDatabase&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::UploadData(CFDRDatabase&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::DownloadData(CFDRDatabase&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::UploadAirports(CFDRDatabase&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::DownloadAirports(CFDRDatabase&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::UploadAirspace(CAirspaceSet&, IDriverProgress*) { return SER_ERR_NotSupported; }
SerErrorCode CFDRDriver::UploadFirmware(const CString&, int, IDriverProgress*) { return SER_ERR_NotSupported; }

CString CFDRDriver::GetName() {
  CDriverInfo info;
  DriverVersion(info);
  return info.name;
}

// The driver's default is looked up on each call and not written back, so the stored setting stays
// automatic.
int CFDRDriver::GetBaud() {
  const int stored = m_baud.Get();
  if (stored != kBaudAuto) return stored;
  CDriverInfo info;
  DriverVersion(info);
  return info.defaultBaud;
}

bool CFDRDriver::ConnectDefault() {
  CConnectParams params;
  params.port = GetPort();
  params.baud = GetBaud();
  // Fixed; the stored timeout is not consulted here.
  params.timeout = 1;
  params.flag = 1;
  return ConnectDevice(params, nullptr) == SER_ERR_Ok;
}

void DisconnectDriver(CFDRDriver* driver) {
  if (driver) driver->DisconnectDevice();
}
