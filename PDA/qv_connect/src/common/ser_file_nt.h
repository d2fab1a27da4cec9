// The recorder-link program's serial port: a thin object over the platform's serial-port file
// that every driver uses for its bytes. It fixes the line format (8 data bits, no parity, one
// stop bit), the port's time-outs and receive queue, and offers a block read in pieces of at
// most 100 bytes that reports progress and can be cancelled. Every outcome is logged.
//
// Time-outs set at opening (ms): read interval 200, read total 20 per byte + 200, write total
// 10 per byte + 500. The port's own time-outs are kept and put back at closing.
// Baud codes: 1 4800, 4 19200, 8 38400, 16 57600, 32 115200, any other code 9600.
#pragma once

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "base/cstring.h"
#include "kernel/serial_api.h"

class CSerFileNT {
 public:
  static constexpr DWORD kReceiveQueue = 30720;
  static constexpr int kBlockPiece = 100;

  CSerFileNT() = default;
  virtual ~CSerFileNT();
  CSerFileNT(const CSerFileNT&) = delete;
  CSerFileNT& operator=(const CSerFileNT&) = delete;

  // True at once when this port is already open. Another open port is closed first, so the
  // object never holds more than one handle.
  bool Open(int port);
  bool OpenWithBaud(int port, int baudCode);
  // Puts the kept time-outs back and closes; always true.
  bool Close();
  bool Baudrate(int baudCode);
  bool SetDTR(bool on);
  // -1 (MAXDWORD) stands for the largest value. False when the port is closed.
  bool SetReadComTimeouts(int interval, int perByte, int constant);
  void PurgeRx();

  // One read call; with `exact` true only when all `count` bytes came.
  bool Read(void* buffer, DWORD count, bool exact, DWORD* got);
  bool ReadByte(BYTE* byte);
  // Reads `count` bytes in pieces of at most 100; `timeoutMs` counts from the start and again
  // from every piece that brought bytes. 0 when all came, 5 when cancelled through
  // `progress`, 10 when the time passed without a byte. `received` tells how many came.
  SerErrorCode ReadBlock(void* buffer, DWORD count, DWORD timeoutMs, DWORD* received, IDriverProgress* progress);

  // The count, or -1 on a failed or short write.
  int Write(const void* data, DWORD count);
  int WriteByte(BYTE byte);
  // Sends the low byte of every character.
  int WriteString(const CString& text);

  bool IsOpen() const { return m_handle != nullptr; }
  int Port() const { return m_port; }
  int BaudCode() const { return m_baudCode; }
  DWORD LastError() const { return m_lastError; }
  HANDLE Handle() const { return m_handle; }

  // The line rate a baud code opens at.
  static DWORD RateOfCode(int baudCode);

 private:
  HANDLE m_handle = nullptr;
  COMMTIMEOUTS m_savedTimeouts{};
  int m_port = 0;
  int m_baudCode = kBaudNone;
  DWORD m_lastError = 0;
};
