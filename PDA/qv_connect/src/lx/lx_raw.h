// The pocket side of the LX loggers' byte protocol on the program's serial port: SYN/ACK
// handshakes, requests of STX and one command byte, fixed-size blocks closed by a CRC-8 (three
// attempts), and an ACK for every block the program writes. It identifies the device, reads
// its flight directory once per connection, downloads one flight into a file and reads and
// writes the flight declaration.
#pragma once

#include <vector>

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"
#include "PDA/qv_connect/src/lx/lx_records.h"

class CFlightFileWriter;

class CLXRaw {
 public:
  static constexpr int kReadPiece = 1024;
  static constexpr int kChunk = 8192;  // flight memory per range selection
  static constexpr int kAttempts = 3;

  // synMode 3: connect tries alternate between one and three SYN bytes; 1: the count stays.
  explicit CLXRaw(int synMode);
  ~CLXRaw();
  CLXRaw(const CLXRaw&) = delete;
  CLXRaw& operator=(const CLXRaw&) = delete;

  // 0 connected, 2 the port cannot be opened or configured, 11 no device answered.
  SerErrorCode Open(int port, int baudCode, IDriverProgress* progress);
  SerErrorCode Close();
  // Forgets the device and its flight directory.
  void Reset();
  bool Connect(IDriverProgress* progress);
  // 0 a device acknowledged, 1 none did (the device is then forgotten).
  int Identify(int synCount);
  bool GetDeviceInfo(CDeviceInfo& info) const;
  bool IsIdentified() const { return m_identified; }

  // 0; 3 read failed or the block is not a declaration; 11 not connected.
  SerErrorCode readDeclaration(IDriverProgress* progress, BYTE block[kLXDeclarationSize], BYTE classBlock[kLXClassSize]);
  // 0; 4 not acknowledged; 11 not connected.
  SerErrorCode writeDeclaration(IDriverProgress* progress, const BYTE block[kLXDeclarationSize],
                                const BYTE classBlock[kLXClassSize]);
  SerErrorCode readFlightDir(IDriverProgress* progress, std::vector<LXFlightDirEntry>& list);
  // On entry `path` is the target folder (ending with a separator, the file is named by the
  // flight) or the target file; on return the full file name. 0, the failing step's code,
  // 1 not connected, 11 index outside the directory, 12 the file cannot be created.
  SerErrorCode readFlight(int index, IDriverProgress* progress, CString& path);

  // Transport.
  SerErrorCode read_block(IDriverProgress* progress, BYTE command, BYTE* buffer, int size);
  SerErrorCode read_dev_block(BYTE* buffer, int size);
  SerErrorCode write_block(IDriverProgress* progress, const BYTE* data, int size);
  bool sendSyn();
  bool startSyn();
  BYTE WaitByte(DWORD ms);

  // Time limits (ms): connect time (one try per second) and the block and silence limit.
  void SetConnectTime(int ms) { m_connectTime = ms; }
  void SetBlockLimit(int ms) { m_blockLimit = ms; }
  CSerFileNT& Port() { return m_port; }
  // Number of SYN bytes of the next connect try, shared by every instance.
  static int& SynCount();

 private:
  bool SendRequest(BYTE command);
  SerErrorCode get_memory_info(LXRing& ring);
  SerErrorCode select_flight_block(const LXRing& ring, int from, int to);
  SerErrorCode get_flight_block(IDriverProgress* progress, const CString& name, int k, const LXRing& ring, int from,
                                int to, CFlightFileWriter& file);
  SerErrorCode get_decrypt_block(IDriverProgress* progress, CFlightFileWriter& file);

  CSerFileNT m_port;
  int m_connectTime = 4000;
  int m_blockLimit = 30000;
  bool m_identified = false;
  CDeviceInfo m_identity;
  std::vector<LXFlightDirEntry> m_flightDir;
  int m_synMode;
};
