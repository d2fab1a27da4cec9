#include "recorder_port.h"

#include <memory>
#include <new>

#include "base/last_error.h"
#include "base/ticks_time.h"
#include "error_reporter.h"
#include "kernel/file_io.h"
#include "kernel/handle.h"
#include "kernel/serial_api.h"
#include "kernel/serial_port.h"

namespace {

HANDLE OpenDevice(const std::string& name) {
  if (!name.empty() && name[0] == '/') {
    // A host device named directly: the desktop host on Linux lists ttys by path.
    std::shared_ptr<platform::SerialPort> port =
        platform::SerialPort::Open(name, GENERIC_READ | GENERIC_WRITE);
    if (!port) return INVALID_HANDLE_VALUE;
    return platform::RegisterHandle(std::move(port));
  }
  std::wstring device = L"//./";
  for (char c : name) device += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return CreateFile(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

RecorderPort::~RecorderPort() { CloseHandleOnly(); }

uint8_t RecorderPort::Xor(const void* bytes, size_t n, uint8_t start) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i) start ^= p[i];
  return start;
}

bool RecorderPort::CloseHandleOnly() {
  if (handle_ == INVALID_HANDLE_VALUE) return true;
  HANDLE h = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  if (!CloseHandle(h)) return Fail('H');
  return true;
}

bool RecorderPort::Open(const std::string& portName, unsigned baud, bool applyTimeouts, bool quiet) {
  if (handle_ != INVALID_HANDLE_VALUE && !CloseHandleOnly()) return false;
  name_.clear();
  baud_ = 0;
  handle_ = OpenDevice(portName);
  if (handle_ == INVALID_HANDLE_VALUE) {
    if (!quiet) ReportSystemError(portName.c_str());
    return Fail('I');
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(handle_, &dcb)) {
    if (!quiet) ReportSystemError(portName.c_str());
    if (CloseHandleOnly()) lastError_ = 'V';
    return false;
  }
  dcb.BaudRate = baud;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  if (!SetCommState(handle_, &dcb)) {
    if (!quiet) ReportSystemError(portName.c_str());
    if (CloseHandleOnly()) lastError_ = 'I';
    return false;
  }
  if (applyTimeouts && !SetTimeouts(0, 0)) {
    char letter = lastError_;
    CloseHandleOnly();
    lastError_ = letter;
    return false;
  }
  name_ = portName;
  baud_ = baud;
  lastError_ = 0;
  return true;
}

bool RecorderPort::Close() {
  bool ok = CloseHandleOnly();
  name_.clear();
  baud_ = 0;
  return ok;
}

bool RecorderPort::IsOpen() {
  if (handle_ != INVALID_HANDLE_VALUE) return true;
  return Fail('P');
}

bool RecorderPort::SetTimeouts(unsigned readTotalMs, unsigned writeTotalMs) {
  if (!IsOpen()) return false;
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = readInterval_;
  t.ReadTotalTimeoutMultiplier = readMultiplier_;
  t.ReadTotalTimeoutConstant = readTotalMs ? readTotalMs : readTotal_;
  t.WriteTotalTimeoutMultiplier = writeMultiplier_;
  t.WriteTotalTimeoutConstant = writeTotalMs ? writeTotalMs : writeTotal_;
  if (!SetCommTimeouts(handle_, &t)) return Fail('I');
  return true;
}

void RecorderPort::SetTimeoutDefaults(unsigned readTotal, unsigned readInterval, unsigned readMultiplier,
                                      unsigned writeTotal, unsigned writeMultiplier) {
  readTotal_ = readTotal;
  readInterval_ = readInterval;
  readMultiplier_ = readMultiplier;
  writeTotal_ = writeTotal;
  writeMultiplier_ = writeMultiplier;
}

void RecorderPort::GetTimeoutDefaults(unsigned& readTotal, unsigned& readInterval, unsigned& readMultiplier,
                                      unsigned& writeTotal, unsigned& writeMultiplier) const {
  readTotal = readTotal_;
  readInterval = readInterval_;
  readMultiplier = readMultiplier_;
  writeTotal = writeTotal_;
  writeMultiplier = writeMultiplier_;
}

bool RecorderPort::PurgeInput() {
  if (!IsOpen()) return false;
  COMMTIMEOUTS saved{};
  if (!GetCommTimeouts(handle_, &saved)) return Fail('V');
  COMMTIMEOUTS now{};
  now.ReadIntervalTimeout = MAXDWORD;
  if (!SetCommTimeouts(handle_, &now)) return Fail('I');
  char buffer[1000];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, sizeof buffer, &got, nullptr)) {
      SetCommTimeouts(handle_, &saved);
      return Fail('R');
    }
    if (got < sizeof buffer) break;
  }
  if (!SetCommTimeouts(handle_, &saved)) return Fail('I');
  return true;
}

bool RecorderPort::Reopen() {
  std::string name = name_;
  unsigned baud = baud_;
  return Open(name, baud, true, true);
}

bool RecorderPort::SendFrame(const std::string& command) {
  if (!IsOpen()) return false;
  std::string frame = "@" + command;
  frame += static_cast<char>(Xor(frame.data(), frame.size()));
  DWORD written = 0;
  if (!WriteFile(handle_, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr)) {
    Reopen();
    return Fail('S');
  }
  if (written != frame.size()) return Fail('S');
  return true;
}

bool RecorderPort::ReadBinaryFrame(std::vector<uint8_t>& out, size_t n, bool framed) {
  out.clear();
  if (!IsOpen()) return false;
  size_t want = framed ? n + 2 : n;
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(want);
  } catch (const std::bad_alloc&) {
    return Fail('M');
  }
  DWORD got = 0;
  if (!ReadFile(handle_, buffer.data(), static_cast<DWORD>(want), &got, nullptr)) return Fail('R');
  if (got != want) return Fail(got == 1 ? static_cast<char>(buffer[0]) : 'T');
  if (!framed) {
    out = std::move(buffer);
    return true;
  }
  if (buffer[0] != '@' || Xor(buffer.data(), n + 1) != buffer[n + 1]) return Fail('C');
  out.assign(buffer.begin() + 1, buffer.begin() + 1 + static_cast<std::ptrdiff_t>(n));
  return true;
}

bool RecorderPort::ReadTextFrame(std::string& out) {
  out.clear();
  if (!IsOpen()) return false;
  std::string frame;
  bool afterStar = false;
  for (;;) {
    char c = 0;
    DWORD got = 0;
    if (!ReadFile(handle_, &c, 1, &got, nullptr)) return Fail('R');
    if (got == 0) return Fail('T');
    if (frame.empty() && c != '@') return Fail(c);
    frame += c;
    if (afterStar) break;
    if (c == '*') afterStar = true;
    if (frame.size() > kMaxTextReply) return Fail('C');
  }
  return CheckTextFrame(frame, out);
}

bool RecorderPort::CheckTextFrame(const std::string& frame, std::string& text) {
  size_t n = frame.size();
  if (n < 3 || frame[0] != '@' || frame[n - 2] != '*' ||
      Xor(frame.data(), n - 1) != static_cast<uint8_t>(frame[n - 1]))
    return Fail('C');
  text = frame.substr(1, n - 3);
  return true;
}

bool RecorderPort::EnsureOpen() {
  if (handle_ != INVALID_HANDLE_VALUE) return true;
  std::string name = name_;
  unsigned baud = baud_;
  if (name.empty()) return Fail('P');
  return Open(name, baud, true, false);
}

bool RecorderPort::FinishExchange(bool result) {
  if (keepOpen_) return result;
  if (handle_ != INVALID_HANDLE_VALUE && !CloseHandleOnly()) return false;
  return result;
}

bool RecorderPort::Exchange(Kind kind, const std::string& command, std::string* text, std::vector<uint8_t>* bytes,
                            std::vector<std::string>* lines, size_t count, bool framed, int tries,
                            unsigned pauseMs, unsigned readMs, char stop) {
  if (!EnsureOpen()) return false;
  if (!SetTimeouts(readMs, 0)) return FinishExchange(false);
  // The recorder's own one-byte answers end the retries; "no stop letter" (0) never does,
  // or a cleared letter after a successful reopen would end the exchange as failed.
  auto stopped = [&] { return stop != 0 && lastError_ == stop; };
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (!PurgeInput()) continue;
    if (!SendFrame(command)) {
      if (stopped()) return FinishExchange(false);
      Sleep(pauseMs);
      continue;
    }
    bool ok = false;
    if (kind == Kind::Binary) {
      ok = ReadBinaryFrame(*bytes, count, framed);
    } else {
      std::string reply;
      ok = ReadTextFrame(reply);
      if (ok && kind == Kind::Lines) {
        std::vector<std::string> split;
        size_t start = 0;
        for (;;) {
          size_t dollar = reply.find('$', start);
          split.push_back(reply.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start));
          if (dollar == std::string::npos) break;
          start = dollar + 1;
        }
        if (split.size() != count) {
          lines->clear();
          continue;
        }
        *lines = std::move(split);
      } else if (ok) {
        *text = std::move(reply);
      }
    }
    if (ok) {
      lastError_ = 0;
      SetTimeouts(0, 0);
      return FinishExchange(true);
    }
    if (stopped()) return FinishExchange(false);
    Sleep(pauseMs);
  }
  if (text) text->clear();
  if (bytes) bytes->clear();
  if (lines) lines->clear();
  char letter = lastError_;
  SetTimeouts(0, 0);
  lastError_ = letter;
  return FinishExchange(false);
}

bool RecorderPort::Transact(const std::string& command, std::string& out, int tries, unsigned pauseMs,
                            unsigned readMs, char stop) {
  return Exchange(Kind::Text, command, &out, nullptr, nullptr, 0, false, tries, pauseMs, readMs, stop);
}

bool RecorderPort::TransactBinary(const std::string& command, std::vector<uint8_t>& out, size_t n, bool framed,
                                  int tries, unsigned pauseMs, unsigned readMs, char stop) {
  return Exchange(Kind::Binary, command, nullptr, &out, nullptr, n, framed, tries, pauseMs, readMs, stop);
}

bool RecorderPort::TransactLines(const std::string& command, std::vector<std::string>& out, size_t k, int tries,
                                 unsigned pauseMs, unsigned readMs, char stop) {
  if (k == 0) {
    out.clear();
    return true;
  }
  return Exchange(Kind::Lines, command, nullptr, nullptr, &out, k, false, tries, pauseMs, readMs, stop);
}
