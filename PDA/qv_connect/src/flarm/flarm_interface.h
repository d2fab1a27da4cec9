// The FLARM driver (no settings prefix: its keys are "baud", "port" and "timeout"): the flight
// list, the download of the device's own IGC files, and the pilot and glider part of the
// declaration both ways. Turnpoints, routes, airports, airspace and firmware are not offered.
#pragma once

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/flarm/ser_int_flarm.h"

class CFLARMInterface : public CFDRDriver {
 public:
  CFLARMInterface();
  ~CFLARMInterface() override = default;

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) override;
  SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) override;
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;

  CSerIntFLARM& Protocol() { return m_protocol; }

  // The upload widths of the five declaration texts, in the protocol's setting order.
  static constexpr int kUploadWidths[CSerIntFLARM::kPilotSettings] = {40, 10, 40, 10, 40};

 private:
  CSerIntFLARM m_protocol;
  CConnectParams m_params;  // kept for reconnecting
};
