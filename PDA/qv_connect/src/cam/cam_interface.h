// The Cambridge driver (settings prefix "CAM"): flight directory and flight download,
// declaration upload and download and the keep-alive check, over CSerialCAM.
#pragma once

#include "PDA/qv_connect/src/cam/serial_cam.h"
#include "PDA/qv_connect/src/common/driver_stub.h"

class CCAMInterface : public CFDRDriver {
 public:
  CCAMInterface();
  ~CCAMInterface() override = default;

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) override;
  // `path` is the target file, or a folder ending with a separator (the flight names it).
  SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) override;
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;

  CSerialCAM& Serial() { return m_serial; }
  const CConnectParams& LastParams() const { return m_params; }
  const CString& LastFlightFile() const { return m_lastFlightFile; }

 private:
  CSerialCAM m_serial;
  CConnectParams m_params;
  CString m_lastFlightFile;
};
