// The serial link to the recorder: one port at 115200 baud 8N1, command frames, the three
// kinds of reply and the retry loop. Every failure is a false result with a one-letter
// reason in LastError().
//
// Wire formats (checksum = XOR of the bytes named, starting from 0):
//   command        '@' text xor('@',text)
//   binary reply   '@' N data bytes xor('@',data)            (framed)
//                  N bytes                                    (raw: the flight selection)
//   text reply     '@' text '*' xor('@',text,'*')
//   line list      a text reply whose lines are separated by '$'
//
// Error letters: 'P' port not open, 'H' close failed, 'V' settings or time-outs unreadable,
// 'I' open or setting failed, 'R' read failed, 'S' write failed or short, 'T' reply short,
// 'M' no memory, 'C' bad frame (or a text reply longer than kMaxTextReply); any other byte is
// the recorder's own one-byte answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wintypes.h"

class RecorderPort {
 public:
  // A text reply is read byte by byte up to its '*'; a peer that never sends one would keep
  // the reader going for ever, so a reply longer than this is a bad frame.
  static constexpr size_t kMaxTextReply = 64 * 1024;

  RecorderPort() = default;
  virtual ~RecorderPort();
  RecorderPort(const RecorderPort&) = delete;
  RecorderPort& operator=(const RecorderPort&) = delete;

  // The port name is "COMn" (mapped by the platform) or a host device path ("/dev/ttyUSB0").
  bool Open(const std::string& portName, unsigned baud, bool applyTimeouts, bool quiet);
  bool Close();
  bool IsOpen();
  void SetKeepOpen(bool keep) { keepOpen_ = keep; }
  bool KeepOpen() const { return keepOpen_; }
  bool SetTimeouts(unsigned readTotalMs, unsigned writeTotalMs);
  bool PurgeInput();
  bool SendFrame(const std::string& command);
  bool ReadBinaryFrame(std::vector<uint8_t>& out, size_t n, bool framed);
  bool ReadTextFrame(std::string& out);

  // Exchanges. A stop letter of 0 means none: it never ends the retries.
  bool Transact(const std::string& command, std::string& out, int tries, unsigned pauseMs, unsigned readMs,
                char stop);
  bool TransactBinary(const std::string& command, std::vector<uint8_t>& out, size_t n, bool framed, int tries,
                      unsigned pauseMs, unsigned readMs, char stop);
  bool TransactLines(const std::string& command, std::vector<std::string>& out, size_t k, int tries,
                     unsigned pauseMs, unsigned readMs, char stop);

  char LastError() const { return lastError_; }
  const std::string& PortName() const { return name_; }
  unsigned Baud() const { return baud_; }

  void SetTimeoutDefaults(unsigned readTotal, unsigned readInterval, unsigned readMultiplier, unsigned writeTotal,
                          unsigned writeMultiplier);
  void GetTimeoutDefaults(unsigned& readTotal, unsigned& readInterval, unsigned& readMultiplier,
                          unsigned& writeTotal, unsigned& writeMultiplier) const;

  // Checksum of a frame's bytes, as the wire carries it.
  static uint8_t Xor(const void* bytes, size_t n, uint8_t start = 0);

 private:
  enum class Kind { Text, Binary, Lines };
  bool Exchange(Kind kind, const std::string& command, std::string* text, std::vector<uint8_t>* bytes,
                std::vector<std::string>* lines, size_t count, bool framed, int tries, unsigned pauseMs,
                unsigned readMs, char stop);
  bool EnsureOpen();
  bool Reopen();
  bool CloseHandleOnly();
  bool FinishExchange(bool result);
  bool CheckTextFrame(const std::string& frame, std::string& text);
  bool Fail(char letter) {
    lastError_ = letter;
    return false;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::string name_;
  bool keepOpen_ = false;
  unsigned readTotal_ = 500;
  unsigned readInterval_ = 0;
  unsigned readMultiplier_ = 0;
  unsigned writeTotal_ = 10;
  unsigned writeMultiplier_ = 1;
  unsigned baud_ = 0;
  char lastError_ = 0;
};
