// The GP940/941 driver (settings prefix "ZAN"): the flight list, flight download (the raw
// ".ZAN" file and the IGC file converted from it, side by side) and the flight declaration
// in both directions. Everything else answers 11.
#pragma once

#include <memory>

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/zan/ser_int_mirvald.h"

class CZANInterface : public CFDRDriver {
 public:
  CZANInterface();
  ~CZANInterface() override;

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) override;
  // `path` names the raw file; the IGC file is written beside it with the extension ".igc".
  SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) override;
  // The raw flight at `path` is converted into the IGC file beside it.
  CString FlightFileFor(const CString& path) override { return IgcPathFor(path); }
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;

  // The IGC file that a download of the raw file `rawPath` writes.
  static CString IgcPathFor(const CString& rawPath);

 private:
  std::unique_ptr<CSerIntMirvald> m_protocol;
  CConnectParams m_params;  // kept for reconnecting
};
