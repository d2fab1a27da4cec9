// The plug-in host's scratch desktop and the helpers its tests share: the file-driver exports
// bound from one module, an LO4 flight memory built record by record, and gpsbabel's reading
// of an IGC file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/FlightObjects.h"
#include "Sorvane/src/FileIO/drivers/common/FioContract.h"
#include "mfc/file.h"
#include "tests/plugin_host/plugin_module.h"

inline std::string PluginPath(const std::string& file) { return std::string(PLUGIN_DIR) + "/" + file; }

// Every FIO_ export a host binds.
struct FileDriver {
  explicit FileDriver(const std::string& file) : module(PluginPath(file)) {
    DriverInfo = module.Bind<FIO_DriverInfo_t>("FIO_DriverInfo");
    IsFileOfMyType = module.Bind<FIO_IsFileOfMyType_t>("FIO_IsFileOfMyType");
    GetExtensions = module.Bind<FIO_GetExtensions_t>("FIO_GetExtensions");
    TranslateFilename = module.Bind<FIO_TranslateFilename_t>("FIO_TranslateFilename");
    InitDriver = module.Bind<FIO_InitDriver_t>("FIO_InitDriver");
    ExitDriver = module.Bind<FIO_ExitDriver_t>("FIO_ExitDriver");
    ReadObject = module.Bind<FIO_ReadObject_t>("FIO_ReadObject");
    WriteHeader = module.Bind<FIO_WriteHeader_t>("FIO_WriteHeader");
    WriteTP = module.Bind<FIO_WriteTP_t>("FIO_WriteTP");
    WriteRoute = module.Bind<FIO_WriteRoute_t>("FIO_WriteRoute");
    Flight2IGC = module.Bind<FIO_Flight2IGC_t>("FIO_Flight2IGC");
    holdIGCCopy = module.Bind<FIO_holdIGCCopy_t>("FIO_holdIGCCopy");
    for (const char* name : {"FIO_IGC2Flight", "FIO_ReadFDEntry", "FIO_WriteDeclaration", "FIO_ReadDeclaration"})
      stubs.push_back(module.Bind<FIO_Stub_t>(name));
  }
  int Header(CFile& file, int kind) {
    CFioHeader h{0, kind};
    return WriteHeader(&file, &h);
  }

  PluginModule module;
  FIO_DriverInfo_t DriverInfo;
  FIO_IsFileOfMyType_t IsFileOfMyType;
  FIO_GetExtensions_t GetExtensions;
  FIO_TranslateFilename_t TranslateFilename;
  FIO_InitDriver_t InitDriver;
  FIO_ExitDriver_t ExitDriver;
  FIO_ReadObject_t ReadObject;
  FIO_WriteHeader_t WriteHeader;
  FIO_WriteTP_t WriteTP;
  FIO_WriteRoute_t WriteRoute;
  FIO_Flight2IGC_t Flight2IGC;
  FIO_holdIGCCopy_t holdIGCCopy;
  std::vector<FIO_Stub_t> stubs;
};

// An LO4 flight memory: records appended from record 1 on (record 0 stays empty, so the
// oldest flight starts at record 1).
class Lo4Builder {
 public:
  static constexpr int kRecords = 6144;
  Lo4Builder() : bytes_(kRecords * 16, '\0') {}

  void Date(const char* ddmmyy) {
    uint8_t* r = Next(50);
    std::memcpy(r + 1, ddmmyy, std::strlen(ddmmyy));
  }
  void Fix(float lat, float lon, int altFeet, uint32_t seconds, int type = 1) {
    uint8_t* r = Next(type);
    std::memcpy(r + 1, &lon, 4);
    std::memcpy(r + 5, &lat, 4);
    r[9] = static_cast<uint8_t>(altFeet >> 8), r[10] = static_cast<uint8_t>(altFeet);
    for (int i = 0; i < 4; ++i) r[11 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
  }
  void End() { Next(55); }
  // A flight of `fixes` fixes from lat/lon, one every 4 s from 10:00.
  void Flight(const char* date, int fixes, float lat, float lon) {
    Date(date);
    for (int i = 0; i < fixes; ++i) Fix(lat + i * 0.001f, lon + i * 0.001f, 1000 + i, 36000 + 4 * i, i == 0 ? 48 : 1);
    End();
  }
  const std::string& Bytes() const { return bytes_; }
  std::string& Bytes() { return bytes_; }

 private:
  uint8_t* Next(int type) {
    uint8_t* r = reinterpret_cast<uint8_t*>(&bytes_[static_cast<size_t>(at_++) * 16]);
    r[0] = static_cast<uint8_t>(type);
    return r;
  }
  std::string bytes_;
  int at_ = 1;
};

struct BabelTrack {
  int rows = 0;
  double firstLat = 0, firstLon = 0;
  std::string raw;
};

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) == 0;
}

// The fixes gpsbabel reads from the IGC file (each of its tracks, pressure and GPS, counts).
inline BabelTrack ReadWithGpsbabel(const fs::path& igc) {
  BabelTrack t;
  const std::string cmd = "gpsbabel -t -i igc -f '" + igc.string() + "' -o unicsv -F - 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) t.raw.append(buf, n);
  if (p) pclose(p);
  std::istringstream in(t.raw);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (t.rows == 0) {
      std::istringstream row(line);
      std::string no, lat, lon;
      std::getline(row, no, ',');
      std::getline(row, lat, ',');
      std::getline(row, lon, ',');
      t.firstLat = std::atof(lat.c_str()), t.firstLon = std::atof(lon.c_str());
    }
    ++t.rows;
  }
  return t;
}

// The FIO_Error an export threw, as "code:reason@row", or "none".
template <class F>
std::string ErrorOf(F&& call) {
  try {
    call();
  } catch (const FIO_Error& e) {
    return std::to_string(e.code) + ":" + e.reason + "@" + std::to_string(e.row);
  }
  return "none";
}
