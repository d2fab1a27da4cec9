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
  // One to twenty points: without points the recorder would be left waiting for their count,
  // and a point past the twentieth would be dropped.
  CDeclarationRange DeclarationRange() const override { return {1, CSerIntMirvald::kMaxDeclPoints}; }
  // The recorder acknowledges neither the pilot record nor the points: the upload succeeds
  // only once both, read back, are what was sent.
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;

  CSerIntMirvald& Protocol() { return *m_protocol; }

  // The IGC file that a download of the raw file `rawPath` writes.
  static CString IgcPathFor(const CString& rawPath);

 private:
  // Reads the declaration and the pilot record back: 0 when the recorder holds what was sent,
  // 4 when it holds something else, 10 when it does not answer (5 when the pilot cancelled).
  SerErrorCode ConfirmDeclaration(const MirvaldPilotInfo& pilot, const uint8_t* record, int count,
                                  IDriverProgress* progress);

  std::unique_ptr<CSerIntMirvald> m_protocol;
  CConnectParams m_params;  // kept for reconnecting
};
