#include "Desktop/src/tools/SYS.h"

#include <vector>

#include "Desktop/src/tools/DebugLog.h"
#include "base/codepage.h"
#include "base/error_text.h"
#include "base/last_error.h"
#include "kernel/file_ops.h"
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

int GetMaxCoord() { return 2147483647; }
int GetMinCoord() { return -2147483647 - 1; }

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
