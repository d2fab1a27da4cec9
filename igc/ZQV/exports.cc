#include "exports.h"

#include <cstring>
#include <string>

#include "library_icon.h"
#include "ui/version_info.h"
#include "recorder_session.h"

namespace {

constexpr const char* kIdentity = "ZQV|Varnesto Tovanto|JQZ 1.0, ZJX 1.0|1.0|IGC|IGC";

int CopyOut(const std::string& text, char* buf, int len) {
  if (!buf || len <= 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(len - 1));
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return static_cast<int>(n);
}

std::string Text(const char* p) { return p ? std::string(p) : std::string(); }

int Download(int flight, const char* path, const DownloadSettings& s) {
  RecorderSession& session = Session();
  DownloadSettings settings = s;
  settings.flight = flight < 0 ? 512u : static_cast<unsigned>(flight);
  return session.downloader.Run(settings, Text(path), session.SealState == 1, session.ModelType, session.busy) ? 1
                                                                                                                : 0;
}

platform::ui::VersionResource LibraryVersion() {
  platform::ui::VersionResource v;
  v.fileType = VFT_DLL;
  v.strings = {{L"CompanyName", L"Varnesto Tovanto"},
               {L"FileDescription", L"IGC-ZQV recorder library"},
               {L"FileVersion", L"1.0.0.0"},
               {L"InternalName", L"IGC-ZQV"},
               {L"OriginalFilename", L"libIGC-ZQV.so"},
               {L"ProductVersion", L"1.0"}};
  return v;
}

}  // namespace

// The library's version block, for hosts that ask for it (GetFileVersionInfo).
SORVANE_VERSION_EXPORT(LibraryVersion())

int IdentifyDLL(char* buf, int len) { return CopyOut(kIdentity, buf, len); }

HANDLE LoadIconDLL() {
  // The library's icon 4002 stands for the recorder in the host's list: a shared icon the
  // host draws and never destroys.
  return LoadRecorderIcon();
}

int InitializeDLL(HWND owner, int quiet) {
  Session().owner = owner;
  SetReportOwner(owner);
  if (quiet) Session().progress.SetQuiet(true);
  return 1;
}

HWND SetWindowDLL(HWND window) {
  Session().owner = window;
  SetReportOwner(window);
  return window;
}

int KeepAwakeIntervalDLL() { return 320; }
int UseSerialOptionsDLL() { return 0; }
int SerialOptionsDLL() { return 0; }

int SerialConnectFR(char* port) {
  RecorderSession& s = Session();
  if (s.busy) return 0;
  if (!s.port.Open(Text(port), 115200, true, false)) return 0;
  if (s.Identify(10, 100, nullptr)) return 1;
  s.port.Close();
  ReportErrorId(kMsgNoRecorder);
  return 0;
}

int SerialOpenPortFR(char* port) {
  RecorderSession& s = Session();
  if (s.busy) return 0;
  return s.port.Open(Text(port), 115200, true, false) ? 1 : 0;
}

int KeepAwakeFR() {
  RecorderSession& s = Session();
  if (s.busy) return 1;
  s.port.SetKeepOpen(false);
  if (s.Identify(5, 50, nullptr)) return 1;
  s.SealState = 0;
  return 0;
}

int TestConnection() {
  RecorderSession& s = Session();
  if (s.busy) return 0;
  return s.Identify(1, 50, nullptr) ? 1 : 0;
}

int IdentifyFR(char* buf, int len) {
  RecorderSession& s = Session();
  if (s.busy) return 0;
  std::string identity;
  if (!s.Identify(5, 50, &identity)) return 0;
  return CopyOut(identity, buf, len);
}

int IdentifyLogFR(int flight, char* buf, int len) {
  RecorderSession& s = Session();
  if (s.busy || flight < 0) return 0;
  std::string line;
  if (!s.directory.FormatEntry(static_cast<unsigned>(flight), line)) return 0;
  return CopyOut(line, buf, len);
}

int IdentifyLogFRAllData(int flight, char* buf, int len) {
  RecorderSession& s = Session();
  if (s.busy || flight < 0) return 0;
  std::string line;
  if (!s.directory.FormatEntryAllData(static_cast<unsigned>(flight), line)) return 0;
  return CopyOut(line, buf, len);
}

int IdentifyLogFileAllData(char* path, char* buf, int len) {
  std::string line;
  if (!Session().directory.ParseIgcFile(Text(path), line)) return 0;
  return CopyOut(line, buf, len);
}

int CheckFileDependency(char* path) { return Session().validator.CheckFile(Text(path)) ? 1 : 0; }

int DownloadLogFRSettings(int flight, char* path, int radius, int interval, int nearInterval, int option) {
  if (Session().busy) return 0;
  DownloadSettings s;
  auto u = [](int v) { return v < 0 ? 1000u : static_cast<unsigned>(v); };
  s.radius = u(radius);
  s.interval = u(interval);
  s.nearInterval = u(nearInterval);
  s.option = option != 0;
  return Download(flight, path, s);
}

int DownloadLogFR(int flight, char* path) {
  RecorderSession& s = Session();
  if (s.busy || flight < 0) return 0;
  const FlightEntry* e = s.directory.Find(static_cast<unsigned>(flight));
  if (!e) return 0;
  DownloadSettings settings;
  settings.radius = e->radius;
  settings.interval = e->interval;
  settings.nearInterval = e->nearInterval;
  settings.option = e->option;
  return Download(flight, path, settings);
}

int DisconnectFR() {
  RecorderSession& s = Session();
  if (s.busy) return 0;
  s.SealState = 0;
  return s.port.Close() ? 1 : 0;
}

int UseConvertLog() { return 0; }
int ConvertLog(char*) { return 0; }
int ValidateLog(char* path) { return Session().validator.Validate(Text(path)) ? 1 : 0; }
int MaxDownloadInterval() { return 20; }
int MaxDownloadIntervalInbound() { return 4; }
int DefaultDownloadInterval() { return 4; }
int MinDownloadInterval() { return 1; }
int MaxRadius() { return 10; }

int CreateProgressDialog(HWND parent, char* title) {
  return Session().progress.Create(Text(title), parent) ? 1 : 0;
}
int UpdateProgressDialog(int position) { return Session().progress.Update(position) ? 1 : 0; }
int DestroyProgressDialog() { return Session().progress.Destroy(nullptr) ? 1 : 0; }
