// The LX-family driver: one class for three recorder names (type 0 "Feniko", 1 "Larivex",
// 2 "LX20, TR8800, LX7000, LX7007"), all with settings prefix "LX". It offers the flight
// directory, the download of one flight and the flight declaration both ways, over CLXRaw.
#pragma once

#include "PDA/qv_connect/src/common/driver_stub.h"
#include "PDA/qv_connect/src/lx/lx_raw.h"

class CDeclaration;

class CLXInterface : public CFDRDriver {
 public:
  explicit CLXInterface(int type);
  ~CLXInterface() override = default;
  int Type() const { return m_type; }

  SerErrorCode DriverVersion(CDriverInfo& info) override;
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress* progress) override;
  SerErrorCode DisconnectDevice() override;
  SerErrorCode KeepAlive() override;
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override;
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) override;
  // `path` is the target file, or a folder ending with a separator (the flight names it).
  SerErrorCode DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) override;
  CDeclarationRange DeclarationRange() const override { return {kLXDeclarationFewestPoints, kLXDeclarationPoints}; }
  SerErrorCode UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) override;
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) override;

  CLXRaw& Raw() { return m_raw; }
  // The file name the last DownloadFlight wrote.
  const CString& LastFlightFile() const { return m_lastFlightFile; }

 private:
  int m_type;
  CLXRaw m_raw;
  CString m_lastFlightFile;
};

// The declaration block and class block for a declaration dated `today` (local); false when
// the block cannot hold its route whole: fewer than four points would reach the recorder
// padded with nameless points at 0 N 0 E, more than twelve do not fit.
bool BuildLXDeclaration(const CDeclaration& declaration, const std::tm& today, BYTE block[kLXDeclarationSize],
                        BYTE classBlock[kLXClassSize]);
// Fills the declaration from the two blocks; false (declaration untouched) when the count
// byte announces more points than the block holds.
bool ParseLXDeclaration(const BYTE block[kLXDeclarationSize], const BYTE classBlock[kLXClassSize],
                        const CString& serialText, CDeclaration& declaration);
