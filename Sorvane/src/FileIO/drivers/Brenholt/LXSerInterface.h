// The desktop side of the LX loggers' byte protocol, over the desktop serial port: the same
// framing, CRC-8, identity text and declaration blocks as the pocket side (lx_records), plus
// the whole turnpoint and route database ('W', 'R': the first 21800 bytes of the DA4 image)
// and the whole flight memory ('0', '1', '2': the LO4 image in three 32768-byte parts).
//
// Results are SerErrorCode values; port faults pass through as ECommunicationError.
#pragma once

#include <cstdint>

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/lx/lx_records.h"
#include "Sorvane/src/FileIO/SerFile.h"

class CDebugLog;

constexpr int kLXDeviceRecordSize = 156;  // serial text at 0, firmware text at 100
constexpr int kLXDA4TransferSize = 21800;
constexpr int kLXLO4PartSize = 32768;
constexpr int kLXLO4Parts = 3;

class CLXSerInterface {
 public:
  static constexpr int kPiece = 2048;        // most bytes asked of one port read
  static constexpr int kWritePiece = 100;    // bytes per port write of a block
  static constexpr int kIdentitySilenceMs = 5000;
  static constexpr int kAckWaitMs = 5000;

  explicit CLXSerInterface(int connectMs = 20000, CDebugLog* log = nullptr);

  void SetConnectTime(int ms) { connectMs_ = ms; }
  void SetBlockLimit(int ms) { blockLimitMs_ = ms; }
  void SetLog(CDebugLog* log) { log_ = log; }
  bool IsIdentified() const { return identified_; }

  bool Connect(CSerFile& port, IDriverProgress* progress, bool setRange = true);
  // 0 no device, 1 already identified, 2 identified now.
  int Identify(CSerFile& port, int synCount, int waitMs);
  // False when no device has been identified yet.
  bool GetDeviceIdentity(uint8_t record[kLXDeviceRecordSize]) const;

  int readDeclaration(CSerFile& port, IDriverProgress* progress, BYTE block[kLXDeclarationSize],
                      BYTE classBlock[kLXClassSize]);
  int writeDeclaration(CSerFile& port, IDriverProgress* progress, const BYTE block[kLXDeclarationSize],
                       const BYTE classBlock[kLXClassSize]);
  int writeDA4Data(CSerFile& port, IDriverProgress* progress, const BYTE* data);
  int readDA4Data(CSerFile& port, IDriverProgress* progress, BYTE* buffer);
  int readLO4Data(CSerFile& port, IDriverProgress* progress, BYTE* buffer);

  // Transport.
  int read_block(CSerFile& port, IDriverProgress* progress, BYTE command, BYTE* buffer, int size);
  int read_dev_block(CSerFile& port, BYTE* buffer, int size);
  int write_block(CSerFile& port, IDriverProgress* progress, const BYTE* data, int size);
  bool sendSyn(CSerFile& port);
  bool startSyn(CSerFile& port);
  BYTE WaitByte(CSerFile& port, int ms);

 private:
  // One line at information level naming the source file and line (LX_LOG).
  void LogAt(const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void SendRequest(CSerFile& port, BYTE command);
  // Show, EnableCancel, Connect and the progress range of one transfer; false: no device.
  bool Begin(CSerFile& port, IDriverProgress* progress, int range);

  int connectMs_;
  int blockLimitMs_ = 30000;
  bool identified_ = false;
  uint8_t identity_[kLXDeviceRecordSize] = {};
  CDebugLog* log_;
};
