// The GP940/941 recorders' serial protocol (9600 baud, 8N1): one command byte per request,
// answers are fixed-size binary blocks without framing or checksum. Flight memory is read
// with a memory-read request naming a 24-bit address and a 24-bit length.
//
//   1  memory read  + 6 bytes (address, length; MSB first)  -> the bytes         1000 ms
//   13 battery                                              -> 2 bytes, MSB first 2000 ms
//   15 identity                                             -> 12 bytes          1000 ms
//   16 pilot record upload + 140 bytes                      -> nothing
//   17 pilot record download                                -> 140 bytes         1000 ms
//   18 declaration upload + n point records of 24 bytes     -> nothing
//   19 declaration download                                 -> 504 bytes         1000 ms
//
// The flight book (200 entries of 20 bytes) lies at 0x3000; the flights in a ring of bytes
// from 0x30000 up to the ring end (0x80000, or 0x100000 by the identity's memory type), the
// ring end itself outside the ring. A flight's end address is inclusive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"

// The pilot record: five texts, each at most its wire width.
struct MirvaldPilotInfo {
  std::string pilot;       // 40
  std::string gliderType;  // 40
  std::string compClass;   // 40
  std::string gliderId;    // 10
  std::string compId;      // 10
};

struct MirvaldFlightBookEntry {
  int id = 0;  // 0: empty entry
  int day = 0, month = 0, year = 0;  // year minus 2000
  int hour = 0, minute = 0, second = 0;
  int startMinutes = 0;  // after the date and time above
  int endMinutes = 0;
  int unused = 0;
  uint32_t start = 0;  // ring addresses, the end inclusive
  uint32_t end = 0;

  static MirvaldFlightBookEntry FromBytes(const uint8_t* b);
};

// Newest first: year, month, day, hour, minute, second compared in turn.
bool MirvaldFlightBookNewer(const MirvaldFlightBookEntry& a, const MirvaldFlightBookEntry& b);

// 1..9 as '1'..'9', 10 upward as 'A', 'B', ...
char MirvaldDigit36(int n);

class CSerIntMirvald {
 public:
  static constexpr int kBaudCode = 2;
  static constexpr int kIdentitySize = 12;
  static constexpr int kPilotInfoSize = 140;
  static constexpr int kDeclarationSize = 504;
  static constexpr int kDeclPointSize = 24;
  static constexpr int kMaxDeclPoints = 20;
  static constexpr uint32_t kFlightBookAddress = 0x3000;
  static constexpr int kFlightBookEntries = 200;
  static constexpr int kFlightBookEntrySize = 20;
  static constexpr uint32_t kRingStart = 0x30000;
  static constexpr int kBlockSize = 2048;

  CSerIntMirvald() = default;
  virtual ~CSerIntMirvald();

  // Identifies the device for `seconds`: 0 connected at the end of the window, 1 not, 5
  // cancelled, 7 the port could not be opened at 9600 baud.
  SerErrorCode openDevice(int port, int seconds, IDriverProgress* progress);
  // 1 when it was not connected, else 0. The next good identity counts as a new device.
  int closeDevice();
  bool isConnected() const { return m_connected; }

  bool readBattery();
  bool readPilotInfo(MirvaldPilotInfo& info, IDriverProgress* progress);
  // The texts already padded to their widths; true when all 140 bytes went out.
  bool writePilotInfo(const MirvaldPilotInfo& info);
  const MirvaldPilotInfo& getPilotInfo() const { return m_pilot; }
  bool readDeclaration(uint8_t* declaration, IDriverProgress* progress);
  // Sends the point records of a 504-byte declaration; true when every byte went out.
  bool writeDeclaration(const uint8_t* declaration);
  bool getDeviceInfo(CDeviceInfo& info);

  // True when the flight book is available (read now or earlier).
  bool readFlightBook(bool keepAll, IDriverProgress* progress);
  const std::vector<MirvaldFlightBookEntry>& getFlightBook() const { return m_flightBook; }
  void clearFlightBook() { m_flightBook.clear(); }
  // The IGC short file name of the flight with this id (".ZAN" with rawExtension).
  bool getFlightFileName(int id, bool rawExtension, CString& name) const;
  // Reads the flight at this position of the flight book into `path` (a program path). The
  // bytes are kept until the whole flight came; only then is the file written, under a
  // temporary name that is renamed into place.
  bool downloadFlight(int index, const CString& path, IDriverProgress* progress);

  // The number of bytes of a flight from start to its inclusive end in a ring ending at
  // `ringEnd`.
  static uint32_t FlightLength(uint32_t start, uint32_t end, uint32_t ringEnd);
  uint32_t RingEnd() const { return m_identity[11] == '0' ? 0x80000 : 0x100000; }

  double LiBatVoltage() const { return m_liBat; }
  // How long a data answer (pilot record, declaration, flight book, flight block) may stay
  // silent, 1000 ms; tests shorten it so that a cut answer is given up quickly.
  void SetAnswerLimit(DWORD ms) { m_answerLimitMs = ms; }
  CSerFileNT& Port() { return m_port; }

 private:
  bool Request(uint8_t command);
  bool WriteMemoryRequest(uint32_t address, uint32_t length);
  bool ReadAnswer(void* buffer, DWORD count, DWORD timeoutMs, IDriverProgress* progress, DWORD* received = nullptr);
  void LogFlightBook() const;

  CSerFileNT m_port;
  bool m_connected = false;
  DWORD m_lastAnswer = 0;
  std::array<uint8_t, kIdentitySize> m_identity{};
  MirvaldPilotInfo m_pilot;
  double m_liBat = 0;
  double m_block9V = 0;  // the protocol has no request for it
  std::vector<MirvaldFlightBookEntry> m_flightBook;
  DWORD m_answerLimitMs = 1000;
};
