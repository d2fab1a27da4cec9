// The ZS1's serial protocol (9600 baud, 8N1). The instrument keeps its data in 64 KiB flash
// sectors; requests are short binary frames protected by the CRC-16 of zs1_codec.h, each
// followed by a 100 ms pause before the answer is read.
//
//   1 identity      1                                          -> 14 bytes (CRC at 12)    200 ms
//   2 clear sector  2, clear code[4], CRC                      -> 2, error code          2000 ms
//   3 write block   3, 0, sector, offset16, length16, data, CRC -> 3, 0                  2000 ms
//   4 read block    4, read code[4], offset16, length16, CRC    -> 4, 0, data, CRC       2000 ms each
//   5 check sector  5, 0, sector, CRC                          -> 5, error code          6000 ms
//
// Sector map: 1-3 firmware; 4, 5, 7 airports (2000 each); 9, 10 airspace; 16 waypoints
// (997 records of 31 bytes at 31) and routes (40 records of 44 bytes at 0xD000).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"
#include "PDA/qv_connect/src/zan/airspace_records.h"
#include "PDA/qv_connect/src/zan/zs1_airspace.h"

using ZS1WaypointBytes = std::array<uint8_t, 31>;

// The 4-byte code that names a sector in a read (clear = false) or clear request.
std::array<uint8_t, 4> ZS1SectorCode(int sector, bool clear);
// The one-byte key of the airspace sectors, mixed from the six serial digits.
uint8_t ZS1SerialKey(const uint8_t digits[6]);
// The firmware byte the device expects for byte `index` of a sector's block.
uint8_t ZS1FirmwareByte(uint8_t byte, size_t index);

class CSerIntZS1 {
 public:
  static constexpr int kBaudCode = 2;
  static constexpr int kIdentitySize = 14;
  static constexpr int kMaxBlock = 2000;
  static constexpr int kSectorSize = 65536;
  static constexpr int kWaypointSector = 16;
  static constexpr int kWaypointOffset = 31;
  static constexpr int kWaypointImageSize = 997 * 31;  // 30907
  static constexpr int kRouteOffset = 0xD000;
  static constexpr int kRouteImageSize = 40 * 44;      // 1760
  static constexpr int kMaxAirspaceRecords = 21597;
  static constexpr int kFirmwareFileSize = 0x50001;

  CSerIntZS1() = default;
  virtual ~CSerIntZS1();

  SerErrorCode openDevice(int port, int seconds, IDriverProgress* progress);
  int closeDevice();
  bool isConnected() const { return m_connected; }
  // Connected and the last good identity less than 10 s old.
  bool isAlive() const;
  bool getDeviceInfo(CDeviceInfo& info) const;
  uint8_t AirspaceKey() const { return m_key; }

  bool readWaypointSet(uint8_t* waypoints, uint8_t* routes, IDriverProgress* progress);
  // True when both images were written.
  bool writeWaypointSet(const uint8_t* waypoints, const uint8_t* routes, IDriverProgress* progress);
  bool writeAirports(const std::vector<ZS1WaypointBytes>& airports, IDriverProgress* progress);
  // 0, 4 (a transfer failed) or 8 (more than 21597 records).
  SerErrorCode writeAirspace(const std::vector<AirspaceRecord>& airspaces, IDriverProgress* progress);
  // `path` is a program path; 0, 4 (a transfer failed) or 8 (not a firmware file).
  SerErrorCode writeFirmware(const CString& path, int option, IDriverProgress* progress);

  bool writeLong(int sector, int offset, const uint8_t* data, int length, IDriverProgress* progress);
  bool readLong(int sector, int offset, uint8_t* data, int length, IDriverProgress* progress);
  int writeBlock(int sector, int offset, const uint8_t* data, int length, IDriverProgress* progress);
  int readBlock(int sector, int offset, uint8_t* data, int length, IDriverProgress* progress);
  int clearSector(int sector, IDriverProgress* progress);
  int checkSector(int sector, IDriverProgress* progress);

 private:
  bool WriteFramed(std::vector<uint8_t> frame);
  bool ReadExact(void* buffer, DWORD count, DWORD timeoutMs);
  bool writeAirportSector(const std::vector<ZS1WaypointBytes>& airports, size_t first, int sector,
                          IDriverProgress* progress);

  CSerFileNT m_port;
  bool m_connected = false;
  DWORD m_lastAnswer = 0;
  std::array<uint8_t, kIdentitySize> m_identity{};
  uint8_t m_key = 0;
};
