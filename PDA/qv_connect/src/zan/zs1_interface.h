// The ZS1 driver (settings prefix "ZS1"): turnpoints and routes both ways, airports,
// airspace and firmware to the device; no flights or declarations.
#pragma once

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/zan/ser_int_zs1.h"

class CTurnpoint;

class CZS1Interface : public CFDRDriver {
 public:
  CZS1Interface();
  ~CZS1Interface() override = default;

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode UploadData(CFDRDatabase& database, IDriverProgress* progress) override;
  SerErrorCode DownloadData(CFDRDatabase& database, IDriverProgress* progress) override;
  SerErrorCode UploadAirports(CFDRDatabase& database, IDriverProgress* progress) override;
  SerErrorCode UploadAirspace(CAirspaceSet& airspaces, IDriverProgress* progress) override;
  SerErrorCode UploadFirmware(const CString& path, int option, IDriverProgress* progress) override;

  // The 31-byte record of a turnpoint or airport.
  static ZS1WaypointBytes EncodeWaypoint(const CTurnpoint& turnpoint);

 private:
  CSerIntZS1 m_protocol;
  CConnectParams m_params;  // kept for reconnecting
};
