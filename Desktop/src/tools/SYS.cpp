#include "Desktop/src/tools/SYS.h"

#include <cctype>
#include <vector>

#include "Desktop/src/tools/DebugLog.h"
#include "base/codepage.h"
#include "base/error_text.h"
#include "base/last_error.h"
#include "kernel/desktop_folder.h"
#include "kernel/file_ops.h"
#include "kernel/registry.h"
#include "kernel/system_info.h"
#include "mfc/file.h"
#include "ui/message_box.h"

namespace {
std::wstring Wide(const std::string& s) { return platform::AnsiToWide(s); }
}  // namespace

bool FileExists(const std::string& path) {
  return !path.empty() && GetFileAttributes(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributes(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CreateDirectories(const std::string& base, const std::string& relative) {
  std::string rel = relative;
  if (!rel.empty() && rel.front() == '\\') rel.erase(0, 1);
  if (!rel.empty() && rel.back() == '\\') rel.pop_back();
  if (rel.empty()) return 0;
  std::string path = base;
  if (!path.empty() && path.back() == '\\') path.pop_back();
  size_t start = 0;
  for (;;) {
    size_t end = rel.find('\\', start);
    path += '\\';
    path += rel.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool last = end == std::string::npos;
    if (!CreateDirectory(Wide(path).c_str(), nullptr) && !IsDirectory(path) && !last) return 0;
    if (last) break;
    start = end + 1;
  }
  return IsDirectory(path) ? 1 : 0;
}

unsigned long GetDiskFreeKB(const std::string& driveOrPath) {
  std::string root = driveOrPath;
  if (root.size() == 1) root += ":\\";
  else if (root.size() == 2 && root[1] == ':') root += "\\";
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceEx(Wide(root).c_str(), &available, nullptr, nullptr)) return 0;
  ULONGLONG kb = available.QuadPart / 1024;
  return kb > 0xFFFFFFFFull ? 0xFFFFFFFFul : static_cast<unsigned long>(kb);
}

void ShowSystemError(DWORD code) {
  wchar_t buf[512] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf, 512,
                nullptr);
  std::string text = platform::WideToAnsi(buf);
  DLOG_ERROR("System Error: %d - %s", static_cast<int>(code), text.c_str());
  MessageBox(nullptr, buf, L"Sorvane", MB_OK | MB_ICONINFORMATION);
}

namespace {

// The NT product type from the registry: 2, 3 or 4, -1 when it cannot be read.
int ProductEdition(std::string& text) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return -1;
  wchar_t value[64] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  const LONG read = RegQueryValueEx(key, L"ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return -1;
  std::string type = platform::WideToAnsi(value);
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (type == "WINNT") return text = "Workstation", 2;
  if (type == "LANMANNT") return text = "Server", 3;
  if (type == "SERVERNT") return text = "Advanced Server", 4;
  return -1;
}

bool SixteenBitSystem() {
  OSVersionRecord record;
  return GetOSVersionInfo(record) && record.id >= 3 && record.id <= 6;
}

}  // namespace

bool GetOSVersionInfo(OSVersionRecord& record) {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionEx(&info)) return false;
  const std::string service = platform::WideToAnsi(info.szCSDVersion);
  const unsigned major = info.dwMajorVersion, minor = info.dwMinorVersion;
  auto name = [&](int id, const char* text) {
    record.id = id;
    record.name = text;
  };
  switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_NT:
      if (major <= 4) name(0, "NT");
      else if (major == 5 && minor == 0) name(1, "Win 2000");
      else if (major == 5 && minor == 1) name(2, "Win XP");
      else if (major == 6) name(7, "Win Vista");
      if (const int edition = ProductEdition(record.editionText); edition >= 0) record.edition = edition;
      record.major = major;
      record.minor = minor;
      record.build = info.dwBuildNumber;
      record.servicePack = service;
      break;
    case VER_PLATFORM_WIN32_WINDOWS:
      if (major == 4 && minor == 0) {
        name(3, "Win 95");
        if (service.size() > 1 && (service[1] == 'C' || service[1] == 'B')) record.edition = 0, record.editionText = "SR2";
      } else if (major == 4 && minor == 10) {
        name(4, "Win 98");
        if (service.size() > 1 && service[1] == 'A') record.edition = 1, record.editionText = "SE";
      } else if (major == 4 && minor == 90) {
        name(5, "Win ME");
      }
      break;
    case VER_PLATFORM_WIN32s:
      name(6, "Win 32");
      break;
    default:
      break;
  }
  return true;
}

int GetMaxCoord() { return SixteenBitSystem() ? 32767 : 2147483647; }
int GetMinCoord() { return SixteenBitSystem() ? -32768 : -2147483647 - 1; }

std::string GetVolumeName(const std::string& path) {
  if (path.empty()) return "";
  const std::wstring root = std::wstring(1, static_cast<wchar_t>(path[0])) + L":\\";
  wchar_t label[41] = {};
  if (!GetVolumeInformation(root.c_str(), label, 41, nullptr, nullptr, nullptr, nullptr, 0)) return "";
  return platform::WideToAnsi(label);
}

uint16_t SwapBytes16(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }
uint32_t SwapWords32(uint32_t value) { return (value >> 16) | (value << 16); }

void ReadCountedText(CFile& file, std::string& text) {
  uint8_t count[4];
  if (file.Read(count, 4) != 4) throw CFileException(CFileException::endOfFile, ERROR_HANDLE_EOF, file.GetFilePath());
  uint32_t n = count[0] | (count[1] << 8) | (count[2] << 16) | (static_cast<uint32_t>(count[3]) << 24);
  std::vector<char> bytes(static_cast<size_t>(n) + 1);
  if (file.Read(bytes.data(), n + 1) != n + 1)
    throw CFileException(CFileException::endOfFile, ERROR_HANDLE_EOF, file.GetFilePath());
  text.assign(bytes.data(), n);
}

void WriteCountedText(CFile& file, const std::string& text) {
  uint32_t n = static_cast<uint32_t>(text.size());
  uint8_t count[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                      static_cast<uint8_t>(n >> 24)};
  file.Write(count, 4);
  file.Write(text.c_str(), n + 1);
}
