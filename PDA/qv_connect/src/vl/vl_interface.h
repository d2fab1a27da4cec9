// The Volkslogger driver (settings prefix "GCS"): talks to the recorder through the maker's
// kit (vlapi.h) and maps between the program's records and the kit's database image,
// declaration and flight directory, and between the kit's results and SerErrorCode values.
// It offers every slot up to turnpoints and routes, both ways.
#pragma once

#include <memory>

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/vl/vlapi.h"

class CTurnpoint;

// The kit's result as the program's code: 0 0, 1 12, 2 2, 4 9, 8 5, 9 8, 13 10, else 11.
SerErrorCode VlaErrorToSerError(int kitResult);
// The recorder's serial number as its three-character base-36 id ("0ZZ" for 1295); serial
// numbers above 46655 give "ZZZ".
CString VlaSerialToIdText(unsigned serial);
// Kit waypoint attribute bits of a turnpoint, and the turnpoint made from a kit waypoint.
uint8_t VlaAttributesOf(const CTurnpoint& turnpoint);
void VlaWaypointFromTurnpoint(const CTurnpoint& turnpoint, VlaWaypoint& waypoint);
void VlaTurnpointFromWaypoint(const VlaWaypoint& waypoint, CTurnpoint& turnpoint);

class CVLInterface : public CFDRDriver {
 public:
  CVLInterface();
  // With a given kit (tests hand in a fake one).
  explicit CVLInterface(std::unique_ptr<VLAPI> kit);
  ~CVLInterface() override;

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) override;
  SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) override;
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;
  SerErrorCode UploadData(CFDRDatabase& database, IDriverProgress* progress) override;
  SerErrorCode DownloadData(CFDRDatabase& database, IDriverProgress* progress) override;

  VLAPI& Kit() { return *m_kit; }

 private:
  // Runs one kit call with `progress` handed to the system layer for its span; a failure
  // while the user cancelled counts as cancelled.
  template <class Call>
  int KitCall(IDriverProgress* progress, Call call);

  std::unique_ptr<VLAPI> m_kit;
};
