// A driver whose recorder the test scripts: whether it connects, answers a keep-alive or
// reads its identity, which id it reports, and what each operation answers. It counts calls.
#pragma once

#include <atomic>
#include <map>
#include <string>

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"

// Works without hardware or files: each operation raises its counter and answers from the public
// fields, which a test may change between calls. Apart from GetDeviceInfo, an operation that hands
// out data does so before it returns its answer, so a failing answer leaves partial results
// behind.
class FakeDriver : public CFDRDriver {
 public:
  explicit FakeDriver(const CString& name = L"Fake", int capabilities = 0x3F, const CString& prefix = L"FAKE")
      : CFDRDriver(prefix), name_(name), capabilities_(capabilities) {}

  // The recorder's behaviour.
  std::atomic<bool> present{true};        // ConnectDevice and KeepAlive answer 0
  // Turned off while present stays true, this gives a recorder that connects but cannot say which
  // one it is.
  std::atomic<bool> identifies{true};     // GetDeviceInfo answers 0
  // Atomic like the two flags above, so a test can change it while a monitor thread is reading it.
  std::atomic<int> deviceId{4711};
  SerErrorCode operationAnswer = SER_ERR_Ok;
  int flights = 2;
  int maxTurnpoints = 500, maxRoutes = 25, maxAirports = 0, shortNameLength = 6;
  std::wstring writtenPath;

  std::map<std::string, int> calls;
  // Looks up with find, so asking for a count adds no zero entry to the map. Tests that compare
  // the whole map with an earlier copy rely on that.
  int Calls(const std::string& name) const {
    auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  }

  // Not counted, since it describes the driver and does not stand for traffic with the recorder.
  SerErrorCode DriverVersion(CDriverInfo& info) override {
    info.name = name_;
    info.capabilities = capabilities_;
    info.defaultBaud = kBaud19200;
    info.maxTurnpoints = maxTurnpoints;
    info.maxRoutes = maxRoutes;
    info.maxAirports = maxAirports;
    info.shortNameLength = shortNameLength;
    return SER_ERR_Ok;
  }
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress*) override {
    ++calls["connect"];
    // Recorded before the answer, so the parameters of a failed attempt can be checked too.
    connectParams = params;
    return present ? SER_ERR_Ok : SER_ERR_NoDevice;
  }
  SerErrorCode DisconnectDevice() override {
    ++calls["disconnect"];
    return SER_ERR_Ok;
  }
  SerErrorCode KeepAlive() override {
    ++calls["keepalive"];
    return present ? SER_ERR_Ok : SER_ERR_NoDevice;
  }
  SerErrorCode GetDeviceInfo(CDeviceInfo& info) override {
    ++calls["info"];
    // On failure the caller's info stays as it was.
    if (!identifies) return SER_ERR_Read;
    info.idText = L"A1B";
    info.deviceId = deviceId;
    return SER_ERR_Ok;
  }
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress*) override {
    ++calls["flightlist"];
    for (int i = 0; i < flights; ++i) {
      CString name;
      name.Format(L"flight%d.igc", i);
      // Appends and never clears: a list passed in with two entries comes back with four.
      list.PushBack(CFlightDirEntry(i, {}, {}, {}, L"Pilot", L"", name));
    }
    return operationAnswer;
  }
  SerErrorCode DownloadFlight(int, const CString& path, int, IDriverProgress*) override {
    ++calls["flight"];
    // Only the path is remembered; no file is created, so tests look at writtenPath and not at the
    // disk.
    writtenPath = path.Str();
    return operationAnswer;
  }
  CDeclarationRange declarationRange;
  CDeclarationRange DeclarationRange() const override { return declarationRange; }
  SerErrorCode UploadDeclaration(CDeclaration&, IDriverProgress*) override {
    ++calls["updecl"];
    return operationAnswer;
  }
  // The reads put what they read into the database as they go, and answer operationAnswer at
  // the end: a failing answer is a read that stopped part way.
  SerErrorCode DownloadDeclaration(CFDRDatabase& database, IDriverProgress*) override {
    ++calls["downdecl"];
    database.GetDeclaration().SetPilot(L"From the recorder");
    AddReadTurnpoint(database);
    return operationAnswer;
  }
  SerErrorCode DownloadData(CFDRDatabase& database, IDriverProgress*) override {
    ++calls["dndata"];
    AddReadTurnpoint(database);
    // The route has no points and no name; tests only need the route count to change.
    database.AddRoute(RoutePtr(new CRoute), true, true);
    return operationAnswer;
  }
  SerErrorCode DownloadAirports(CFDRDatabase& database, IDriverProgress*) override {
    ++calls["dnairports"];
    AddReadTurnpoint(database);
    return operationAnswer;
  }
  static void AddReadTurnpoint(CFDRDatabase& database) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_name = L"Read from the recorder";
    database.AddTurnpoint(tp, true);
  }
  SerErrorCode UploadData(CFDRDatabase&, IDriverProgress*) override {
    ++calls["updata"];
    return operationAnswer;
  }
  SerErrorCode UploadAirports(CFDRDatabase&, IDriverProgress*) override {
    ++calls["upairports"];
    return operationAnswer;
  }

  CConnectParams connectParams;

 private:
  CString name_;
  int capabilities_;
};
