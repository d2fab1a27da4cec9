#include "Sorvane/src/FileIO/SerFile.h"

#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "base/codepage.h"
#include "base/last_error.h"
#include "base/ticks_time.h"
#include "kernel/desktop_folder.h"
#include "kernel/file_io.h"
#include "kernel/profile.h"
#include "kernel/serial_api.h"

namespace {
constexpr DWORD kReceiveQueue = 30720;
constexpr DWORD kSendQueue = 1024;
}  // namespace

CDebugLog* CSerFile::Log() const { return log_ ? log_ : GetDebugLog(); }

CSerFile::CSerFile(int port, int baudCode) {
  if (port == 0) return;
  Open(port);
  Baudrate(baudCode);
}

CSerFile::~CSerFile() {
  try {
    Close();
  } catch (const ECommunicationError&) {
    // Already logged; the handle is closed either way.
  }
}

bool CSerFile::Open(int port) {
  if (IsOpen() && port == port_) return false;
  char name[32];
  std::snprintf(name, sizeof name, "\\\\.\\COM%d", port);
  DLOG_INFO_TO(Log(), "CSerFile::Open port %s\n", name);
  HANDLE h = CreateFile(platform::AnsiToWide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    // Port number 0 must mean closed: a port left open from before goes too.
    try {
      Close();
    } catch (const ECommunicationError&) {
    }
    SetLastError(code);
    DLOG_ERROR_TO(Log(), "CSerFile::Open..Error opening %s, error_code:  %d\n", name, static_cast<int>(GetLastError()));
    throw ECommunicationError(kSerErrOpen);
  }
  if (IsOpen()) {
    // Another port was open: the host names one port per connection, so the old one goes.
    try {
      Close();
    } catch (const ECommunicationError&) {
    }
  }
  handle_ = h;
  port_ = port;
  if (!GetCommTimeouts(handle_, &saved_)) DLOG_ERROR_TO(Log(), "CSerFile::Open.Error reading timeout values at %s \n", name);
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = 200;
  t.ReadTotalTimeoutConstant = 200;
  t.ReadTotalTimeoutMultiplier = 20;
  t.WriteTotalTimeoutMultiplier = 10;
  t.WriteTotalTimeoutConstant = 500;
  if (!SetCommTimeouts(handle_, &t)) {
    DLOG_ERROR_TO(Log(), "CSerFile::Open.Error setting timeout values at %s \n", name);
    throw ECommunicationError(kSerErrOpen);
  }
  return true;
}

void CSerFile::SetDtrRts() {
  EscapeCommFunction(handle_, SETDTR);
  EscapeCommFunction(handle_, SETRTS);
}

DWORD CSerFile::SpeedOf(int baudCode) {
  switch (baudCode) {
    case 1: return CBR_4800;
    case 4: return CBR_19200;
    case 8: return CBR_38400;
    case 16: return CBR_57600;
    case 32: return CBR_115200;
    default: return CBR_9600;
  }
}

void CSerFile::Baudrate(int baudCode) {
  if (baudCode == baud_) return;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(handle_, &dcb)) {
    DLOG_ERROR_TO(Log(), "CSerFile::Baudrate.Error reading port-status\n");
    throw ECommunicationError(kSerErrOpen);
  }
  DLOG_INFO_TO(Log(), "CSerFile::Baudrate.old Baudrate %d \n", static_cast<int>(dcb.BaudRate));
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.BaudRate = SpeedOf(baudCode);
  if (!SetCommState(handle_, &dcb)) {
    DLOG_ERROR_TO(Log(), "CSerFile::Baudrate.Error setting comport\n");
    throw ECommunicationError(kSerErrOpen);
  }
  DLOG_INFO_TO(Log(), "CSerFile::Baudrate.New Settings %d\n", static_cast<int>(dcb.BaudRate));
  baud_ = baudCode;
  if (!SetupComm(handle_, kReceiveQueue, kSendQueue)) {
    DLOG_ERROR_TO(Log(), "CSerFile::error setting new buffer %d\n", static_cast<int>(GetLastError()));
    throw ECommunicationError(kSerErrOpen);
  }
}

BOOL CSerFile::Close() {
  port_ = 0;
  baud_ = kNoBaud;
  if (!IsOpen()) return 0;
  bool restored = RestoreTimeouts();
  CancelIo(handle_);
  BOOL closed = CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  if (!restored) {
    DLOG_ERROR_TO(Log(), "CSerFile::Open.Error setting timeout values\n");
    throw ECommunicationError(kSerErrOpen);
  }
  return closed;
}

bool CSerFile::RestoreTimeouts() { return SetCommTimeouts(handle_, &saved_) != FALSE; }

size_t CSerFile::Read(void* buffer, size_t count, bool exact) {
  DWORD got = 0;
  if (!ReadFile(handle_, buffer, static_cast<DWORD>(count), &got, nullptr)) {
    DLOG_ERROR_TO(Log(), "CSerFile::Read - ec=%d", static_cast<int>(GetLastError()));
    throw ECommunicationError(kSerErrRead);
  }
  if (exact && got != count) {
    DLOG_ERROR_TO(Log(), "CSerFile::Read - nNumberOfBytesToRead != nBytesRead");
    throw ECommunicationError(kSerErrRead);
  }
  return got;
}

void CSerFile::Write(const void* data, size_t count) {
  DWORD done = 0;
  if (!WriteFile(handle_, data, static_cast<DWORD>(count), &done, nullptr)) {
    DLOG_ERROR_TO(Log(), "writing data to com port (ec=%d)", static_cast<int>(GetLastError()));
    throw ECommunicationError(kSerErrWrite);
  }
  if (done != count) throw ECommunicationError(kSerErrWrite);
}

void CSerFile::PurgeReceive() {
  if (!PurgeComm(handle_, PURGE_RXCLEAR)) throw ECommunicationError(kSerErrPurge);
}

bool CSerFile::ReadByte(uint8_t& byte) { return Read(&byte, 1, false) == 1; }

CStopWatch::CStopWatch() {
  LARGE_INTEGER f{};
  QueryPerformanceFrequency(&f);
  frequency_ = f.QuadPart;
  noCounter_ = frequency_ == 0;
}

void CStopWatch::Start() {
  if (noCounter_) {
    start_ = GetTickCount();
  } else {
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    start_ = c.QuadPart;
  }
  started_ = true;
}

double CStopWatch::ElapsedMs() const {
  if (!started_) return 0;
  if (noCounter_) return static_cast<double>(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(start_)));
  LARGE_INTEGER c{};
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart - start_) / static_cast<double>(frequency_) * 1000.0;
}

CProfileString::CProfileString(const char* section, const char* key, const char* defaultValue)
    : section_(section ? section : ""), key_(key ? key : "") {
  wchar_t buf[1024] = {};
  std::wstring ini = platform::ProfileFile();
  GetPrivateProfileString(platform::AnsiToWide(section_).c_str(), platform::AnsiToWide(key_).c_str(),
                          platform::AnsiToWide(defaultValue ? defaultValue : "").c_str(), buf, 1024, ini.c_str());
  value_ = platform::WideToAnsi(buf);
}
