// The Brenholt serial driver's exports: the DA4 database up and down, the LO4 flight memory
// to IGC files and a flight list, and the flight declaration, over CLXSerInterface. No
// exception leaves an export: port faults become their SerErrorCode, anything else 12.
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Desktop/src/tools/DebugLog.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/LXFileImage.h"
#include "Sorvane/src/FileIO/ValueFormat.h"
#include "Sorvane/src/FileIO/drivers/Brenholt/LXDeclarationBlock.h"
#include "Sorvane/src/FileIO/drivers/Brenholt/LXSerInterface.h"
#include "Sorvane/src/FileIO/drivers/Brenholt/SioContract.h"
#include "base/codepage.h"
#include "kernel/file_ops.h"
#include "mfc/file.h"

namespace {

constexpr const char* kVersion = "Version 2.17";

struct CSerialDriverState {
  std::unique_ptr<CDebugLog> log;  // first: the port and the protocol log into it until they go
  CSioConnectParams params;
  std::map<int, std::string> flights;  // flight number -> IGC file of the last flight list
  CSerFile port;
  CLXSerInterface lx{20000};
};

CSerialDriverState* gState = nullptr;

#define DRIVER_LOG(...) LogAt(__FILE__, __LINE__, __VA_ARGS__)

// One line of the driver's own log, naming the source file and line (DRIVER_LOG).
void LogAt(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogAt(const char* file, int line, const char* format, ...) {
  if (!gState || !gState->log) return;
  gState->log->SetSourceFile(file);
  gState->log->SetLine(line);
  va_list args;
  va_start(args, format);
  gState->log->Write(kLogInfo, format, args);
  va_end(args);
}

void OpenPort(int port, int baudCode) {
  gState->port.Open(port);
  gState->port.Baudrate(baudCode);
  gState->port.SetDtrRts();
}
void OpenPort() { OpenPort(gState->params.port, gState->params.baudCode); }

// Runs one export body; port faults give their code, anything else 12, each logged with the
// export's own prefix.
template <class F>
int Guarded(const char* faultFormat, F&& body) {
  if (!gState) return SER_ERR_Other;
  try {
    return body();
  } catch (const ECommunicationError& e) {
    DRIVER_LOG(faultFormat, e.code);
    return e.code;
  } catch (...) {
    DRIVER_LOG("%.*s: SER_ERR_Other", static_cast<int>(std::strcspn(faultFormat, ": %")), faultFormat);
    return SER_ERR_Other;
  }
}

void CopyOut(char* buffer, int capacity, const std::string& text) {
  if (capacity <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::wstring Wide(const std::string& s) { return platform::AnsiToWide(s); }

bool FileExists(const std::string& desktopPath) {
  return GetFileAttributes(Wide(desktopPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void FillVersion(CSioVersionInfo* info) {
  std::memset(info, 0, sizeof *info);
  std::strcpy(info->version, kVersion);
  std::strcpy(info->device, "TR8800 (LO4, DA4) SW < 6.0");
  std::strcpy(info->maker, "Brenholt");
  info->capabilities = 15;
  info->baudMask = 79;
  info->defaultBaud = 4;
  info->int144 = 1000;
  info->int148 = 1;
  info->maxTurnpoints = CLXFileImage::kTpSlots;
  info->maxRoutes = CLXFileImage::kRouteSlots;
  info->maxRoutePoints = 10;
  info->tpNameLength = CLXFileImage::kNameLength;
  info->routeNameLength = CLXFileImage::kRouteNameSize;
  info->flags[0] = info->flags[1] = info->flags[2] = 1;
}

CTpRteSet& DownloadSet() {
  static CTpRteSet set;
  return set;
}
CDeclObject& DownloadDeclarationObject() {
  // The LX family's declarations carry setting 1 (other makers' drivers keep the default).
  static CDeclObject decl(0, "", CDateObject{1965, 1, 21}, "", CDateObject{1965, 1, 21}, "", "", "", 1);
  return decl;
}

std::string FlightListBlock(int n, const LXFlightSummary& s) {
  char date[32];
  std::strftime(date, sizeof date, "%Y/%m/%d", &s.date);
  return "flight " + std::to_string(n) + " {\n\tpilot = \"-\"\n\tdate = " + date +
         "\n\ttakeoff = " + FormatTimeOfDay(s.earliest, true, true) + "\n\tlanding = " +
         FormatTimeOfDay(s.latest, true, true) + "\n}\n";
}

// A file written under a temporary name beside its final one and renamed only once it is
// complete: a failure half-way leaves nothing under the final name, and the temporary goes.
class PendingFile {
 public:
  explicit PendingFile(std::string finalPath) : final_(std::move(finalPath)), temp_(final_ + ".part") {
    DeleteFile(Wide(temp_).c_str());
  }
  ~PendingFile() {
    if (!committed_) DeleteFile(Wide(temp_).c_str());
  }
  const std::string& TempPath() const { return temp_; }
  // Renames the finished file into place (replacing a file of that name); throws when it
  // cannot be done.
  void Commit() {
    DeleteFile(Wide(final_).c_str());
    if (!MoveFile(Wide(temp_).c_str(), Wide(final_).c_str()))
      throw FIO_Error(FIO_ERR_DAMAGED, "cannot rename " + temp_ + " to " + final_);
    committed_ = true;
  }

 private:
  std::string final_, temp_;
  bool committed_ = false;
};

int DownloadFlightList(char* listName, int capacity, IDriverProgress* progress) {
  DRIVER_LOG("SIO_DownloadFlightList (LO4) START");
  gState->flights.clear();
  const std::string folder = gState->params.downloadFolder;
  std::string listPath = listName && listName[0] ? std::string(listName) : folder + "dir.fd";
  if (listName && !listName[0]) CopyOut(listName, capacity, listPath);
  OpenPort();
  auto image = std::make_unique<CLXFileImage>();
  const int rv = gState->lx.readLO4Data(gState->port, progress, image->LO4());
  DRIVER_LOG("SIO_DownloadFlightList readLO4Data rv=%d", rv);
  if (rv != 0 || !image->FirstFlight()) return rv;
  // The host reads the list's take-off and landing times back in 24-hour form with seconds,
  // whatever the user's locale.
  SetTimeFormat("%H:%M:%S");
  // Each flight file appears whole or not at all. The list names the flights written; it is
  // written, complete, even when a later flight of the memory fails, so that the files that
  // did arrive are found.
  std::string blocks;
  std::map<int, std::string> written;
  auto writeList = [&] {
    PendingFile pending(listPath);
    {
      CStdioFile list(Wide(pending.TempPath()).c_str(),
                      CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText);
      list.WriteString(blocks);
    }
    pending.Commit();
    gState->flights = written;
  };
  int fileNumber = 0;
  try {
    for (int n = 1;; ++n) {
      // Files of earlier downloads stay: each flight takes the next free number.
      std::string path;
      do {
        path = folder + "lo4_" + std::to_string(++fileNumber) + ".igc";
      } while (FileExists(path));
      PendingFile pending(path);
      LXFlightSummary summary;
      int result;
      {
        CStdioFile igc(Wide(pending.TempPath()).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        result = image->FlightToIGC(igc, summary, true);
      }
      if (result != 1) break;
      pending.Commit();
      blocks += FlightListBlock(n, summary);
      written[n] = path;
    }
  } catch (...) {
    if (!written.empty()) writeList();
    throw;
  }
  writeList();
  return rv;
}

int UploadData(CTpRteSet* set, IDriverProgress* progress) {
  DRIVER_LOG("SIO_UploadData START");
  auto image = std::make_unique<CLXFileImage>();
  const int tps = std::min<int>(static_cast<int>(set->turnpoints.size()), CLXFileImage::kTpSlots);
  const int routes = std::min<int>(static_cast<int>(set->routes.size()), CLXFileImage::kRouteSlots);
  for (int i = 0; i < tps; ++i) image->EncodeTP(i, *set->turnpoints[static_cast<size_t>(i)]);
  DRIVER_LOG("SIO_UploadData write %d tp's", tps);
  for (int r = 0; r < routes; ++r) image->EncodeRoute(r, *set->routes[static_cast<size_t>(r)]);
  DRIVER_LOG("SIO_UploadData write %d rt's", routes);
  if (static_cast<int>(set->turnpoints.size()) > tps || static_cast<int>(set->routes.size()) > routes)
    DRIVER_LOG("SIO_UploadData: %d tp's and %d rt's past the device's limits not sent",
        static_cast<int>(set->turnpoints.size()) - tps, static_cast<int>(set->routes.size()) - routes);
  DRIVER_LOG("SIO_UploadData writeDA4Data");
  OpenPort();
  return gState->lx.writeDA4Data(gState->port, progress, image->DA4());
}

int DownloadData(CTpRteSet** out, IDriverProgress* progress) {
  DRIVER_LOG("SIO_DownloadData START");
  CTpRteSet& set = DownloadSet();
  set.Clear();
  if (out) *out = &set;
  OpenPort();
  auto image = std::make_unique<CLXFileImage>();
  const int rv = gState->lx.readDA4Data(gState->port, progress, image->DA4());
  DRIVER_LOG("SIO_UploadData readDA4Data rv=%d", rv);
  if (rv != 0) return rv;
  try {
    for (int slot = 0; slot < CLXFileImage::kTpSlots; ++slot) {
      auto tp = std::make_unique<CTpObject>();
      if (image->DecodeTP(slot, *tp)) set.turnpoints.push_back(tp.release());
    }
    for (int r = 0; r < CLXFileImage::kRouteSlots; ++r) {
      auto route = std::make_unique<CRteObject>();
      if (image->DecodeRoute(r, *route)) set.routes.push_back(route.release());
    }
  } catch (const FIO_Error& e) {
    DRIVER_LOG("SIO_UploadData: %s", e.GetMessage().c_str());
    e.ShowMessage("converting waypoints from logger");
    return SER_ERR_Other;
  }
  return rv;
}

int UploadDeclaration(const CDeclObject* decl, IDriverProgress* progress) {
  DRIVER_LOG("SIO_UploadDeclaration START");
  BYTE block[kLXDeclarationSize];
  BYTE classBlock[kLXClassSize];
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  if (!BuildDeclarationBlock(*decl, today, block, classBlock)) {
    DRIVER_LOG("SIO_UploadDeclaration: more than %d points", kLXDeclarationPoints);
    return SER_ERR_Other;
  }
  OpenPort();
  return gState->lx.writeDeclaration(gState->port, progress, block, classBlock);
}

int DownloadDeclaration(CDeclObject** out, IDriverProgress* progress) {
  CDeclObject& decl = DownloadDeclarationObject();
  decl.route.Clear();
  if (out) *out = &decl;
  OpenPort();
  BYTE block[kLXDeclarationSize];
  BYTE classBlock[kLXClassSize];
  const int rv = gState->lx.readDeclaration(gState->port, progress, block, classBlock);
  if (rv != 0) return rv;
  if (!ParseDeclarationBlock(block, classBlock, decl)) {
    DRIVER_LOG("SIO_DownloadDeclaration: count byte %d past the block", block[LXD_COUNT]);
    return SER_ERR_Read;
  }
  return SER_ERR_Ok;
}

}  // namespace

SIO_EXPORT int SIO_DriverVersion(CSioVersionInfo* info) {
  FillVersion(info);
  return SER_ERR_Ok;
}

SIO_EXPORT int SIO_ConnectDevice(CSioConnectParams* params, IDriverProgress* progress) {
  return Guarded("SIO_ConnectDevice: %d", [&] {
    std::memcpy(&gState->params, params, sizeof gState->params);
    gState->params.downloadFolder[sizeof gState->params.downloadFolder - 1] = '\0';
    gState->lx.SetConnectTime(gState->params.timeoutSeconds * 1000);
    OpenPort();
    return gState->lx.Connect(gState->port, progress) ? SER_ERR_Ok : SER_ERR_NoDevice;
  });
}

SIO_EXPORT int SIO_DisconnectDevice() {
  if (!gState) return SER_ERR_Ok;
  try {
    gState->port.Close();
  } catch (...) {
  }
  return SER_ERR_Ok;
}

SIO_EXPORT int SIO_KeepAlive(int port, int baudCode) {
  if (!gState) return 0;
  try {
    OpenPort(port, baudCode);
    return gState->lx.Identify(gState->port, 1, 200);
  } catch (...) {
    return 0;
  }
}

SIO_EXPORT int SIO_GetDeviceInfo(CSioDeviceInfo* info) {
  return Guarded("SIO_GetDeviceInfo: %d", [&] {
    OpenPort();
    uint8_t record[kLXDeviceRecordSize];
    if (!gState->lx.GetDeviceIdentity(record)) return SER_ERR_Other;
    std::memcpy(info, record, sizeof *info);
    return SER_ERR_Ok;
  });
}

SIO_EXPORT int SIO_GetParameterRanges(void* record) {
  std::memset(record, 0, kSioParameterRangesSize);
  return SER_ERR_Ok;
}

SIO_EXPORT int SIO_UploadData(CTpRteSet* set, IDriverProgress* progress) {
  return Guarded("SIO_UploadData: %d", [&] { return UploadData(set, progress); });
}

SIO_EXPORT int SIO_DownloadData(CTpRteSet** set, IDriverProgress* progress) {
  return Guarded("SIO_UploadData: %d", [&] { return DownloadData(set, progress); });
}

SIO_EXPORT int SIO_DownloadFlightList(char* listName, int capacity, IDriverProgress* progress) {
  return Guarded("SIO_UploadData: %d", [&] { return DownloadFlightList(listName, capacity, progress); });
}

SIO_EXPORT int SIO_DownloadFlight(int index, char* path, int capacity) {
  if (!gState) return SER_ERR_Other;
  const auto it = gState->flights.find(index + 1);
  if (it == gState->flights.end()) return SER_ERR_Other;
  CopyOut(path, capacity, it->second);
  return SER_ERR_Ok;
}

SIO_EXPORT int SIO_UploadDeclaration(const CDeclObject* decl, void*, IDriverProgress* progress) {
  return Guarded("SIO_UploadDeclaration %d", [&] { return UploadDeclaration(decl, progress); });
}

SIO_EXPORT int SIO_DownloadDeclaration(CDeclObject** decl, IDriverProgress* progress) {
  return Guarded("SIO_DownloadDeclaration %d", [&] { return DownloadDeclaration(decl, progress); });
}

// The operations this driver does not offer share one answer.
static int NotOffered() { return SER_ERR_Validation; }
SIO_EXPORT int SIO_ValidateFlight() { return NotOffered(); }
SIO_EXPORT int SIO_SetDeviceParameter() { return NotOffered(); }
SIO_EXPORT int SIO_GetDeviceParameter() { return NotOffered(); }
SIO_EXPORT int SIO_CustomizeDevice() { return NotOffered(); }
// The developer's device test has no effect on the host.
SIO_EXPORT int SIO_TestDevice() { return 1; }

// Attach and detach: the state and the driver's own log live from load to unload.
__attribute__((constructor)) static void SerialDriverAttach() {
  gState = new CSerialDriverState;
  const CProfileString logPath("settings", "log_path", "");
  gState->log = std::make_unique<CDebugLog>(logPath.Value() + "lx_com5000.log", kLogInfo);
  gState->lx.SetLog(gState->log.get());
  gState->port.SetLog(gState->log.get());
  CSioVersionInfo info;
  FillVersion(&info);
  DRIVER_LOG("starting lx serial driver --- (%s) \n", info.version);
}

__attribute__((destructor)) static void SerialDriverDetach() {
  SIO_DisconnectDevice();
  DRIVER_LOG("ending lx serial driver \n");
  delete gState;
  gState = nullptr;
}
