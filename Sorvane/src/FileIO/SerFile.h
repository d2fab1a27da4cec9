// The desktop serial port of the LX serial driver: every fault is logged and raised as
// ECommunicationError with a SerErrorCode value.
//
// Time-outs while open: read interval 200 ms, read total 200 ms + 20 ms per byte, write
// total 500 ms + 10 ms per byte. The time-outs found on the port are restored at close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "kernel/comm_timeouts.h"

class CDebugLog;

// SerErrorCode values raised by the port.
constexpr int kSerErrOpen = 2;
constexpr int kSerErrRead = 3;
constexpr int kSerErrWrite = 4;
constexpr int kSerErrPurge = 12;

class ECommunicationError {
 public:
  explicit ECommunicationError(int code) : code(code) {}
  int code;
};

class CSerFile {
 public:
  static constexpr int kNoBaud = 1024;

  CSerFile() = default;
  // Opens the port and sets the speed at once unless the port number is 0.
  CSerFile(int port, int baudCode);
  virtual ~CSerFile();
  CSerFile(const CSerFile&) = delete;
  CSerFile& operator=(const CSerFile&) = delete;

  // True when it opened the port; false, doing nothing, when that port is already open.
  bool Open(int port);
  void SetDtrRts();
  // 1 = 4800, 4 = 19200, 8 = 38400, 16 = 57600, 32 = 115200, any other = 9600 baud.
  void Baudrate(int baudCode);
  // Closes the port even when the kept time-outs cannot be restored (that failure is then
  // raised as code 2 after the handle is closed). The result of closing the handle, or 0
  // when nothing was open.
  BOOL Close();
  size_t Read(void* buffer, size_t count, bool exact);
  void Write(const void* data, size_t count);
  void Write(uint8_t byte) { Write(&byte, 1); }
  void PurgeReceive();
  // One byte, true when one came; silence is no fault.
  bool ReadByte(uint8_t& byte);

  int Port() const { return port_; }
  int BaudCode() const { return baud_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  static DWORD SpeedOf(int baudCode);
  // The log the port's lines go to (the caller keeps it alive); the process-wide log when
  // none is set.
  void SetLog(CDebugLog* log) { log_ = log; }

 protected:
  // Puts back the time-outs found at open; false when the port refuses them.
  virtual bool RestoreTimeouts();

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  COMMTIMEOUTS saved_{};
  int port_ = 0;
  int baud_ = kNoBaud;
  CDebugLog* log_ = nullptr;
  CDebugLog* Log() const;
};

// Milliseconds since Start, from the monotonic high-resolution clock.
class CStopWatch {
 public:
  CStopWatch();
  virtual ~CStopWatch() = default;
  void Start();
  // 0 before Start.
  double ElapsedMs() const;

 private:
  long long frequency_ = 0;
  bool noCounter_ = false;
  long long start_ = 0;
  bool started_ = false;
};

// One value of the host application's profile, read at construction.
class CProfileString {
 public:
  CProfileString(const char* section, const char* key, const char* defaultValue);
  virtual ~CProfileString() = default;
  const std::string& Value() const { return value_; }
  operator const std::string&() const { return value_; }

 private:
  std::string section_, key_, value_;
};
