// The FLARM protocol object: identifies the device with configuration sentences, reads and
// writes its five pilot and glider settings, switches it to the binary protocol, reads its
// flight list and downloads one recording as the device's own IGC file. It owns the serial
// port; the driver that owns it calls it under the program's driver lock.
//
// States: 0 not connected, 1 connected in text mode, 2 connected in binary mode (57600
// baud, until closeDevice sends the exit message).
#pragma once

#include <string>

#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"
#include "PDA/qv_connect/src/flarm/flarm_flight_book.h"
#include "PDA/qv_connect/src/flarm/flarm_frame.h"

// The pauses and answer limits of the protocol (ms). Tests shorten them; the program keeps
// the defaults.
struct FlarmTimings {
  DWORD answer = 2000;        // every query and frame exchange
  DWORD poll = 0;             // between reads while an answer is awaited; 0: a fifth of its limit
  DWORD binarySettle = 1000;  // after "$PFLAX"
  DWORD pingGap = 200;        // between pings while switching
  DWORD baudSettle = 100;     // after changing the line speed
  DWORD identityFresh = 5000; // an identification this young is not repeated
};

class CSerIntFLARM {
 public:
  enum State { kNotConnected = 0, kTextMode = 1, kBinaryMode = 2 };
  static constexpr int kTextLength = 100;
  static constexpr int kPilotSettings = 5;
  // The five pilot settings in the order of the texts.
  static const char* const kPilotSettingNames[kPilotSettings];

  CSerIntFLARM() = default;
  ~CSerIntFLARM();
  CSerIntFLARM(const CSerIntFLARM&) = delete;
  CSerIntFLARM& operator=(const CSerIntFLARM&) = delete;

  // 0 connected, 1 no FLARM answered within `seconds`, 7 the port cannot be opened.
  SerErrorCode openDevice(int port, int baudCode, int seconds, IDriverProgress* progress);
  // 1 when it was not connected; otherwise leaves binary mode, closes the port, 0.
  int closeDevice();
  bool isConnected() const { return m_state != kNotConnected; }
  int state() const { return m_state; }
  bool getDeviceInfo(CDeviceInfo& info) const;
  bool readPilotInfo(CString texts[kPilotSettings]);
  bool writePilotInfo(const CString texts[kPilotSettings]);
  bool switchToBinary(DWORD timeLimitMs);
  bool readFlightBook(IDriverProgress* progress);
  const flarm::FlarmFlightBook& getFlightBook() const { return m_flightBook; }
  void clearFlightBook() { m_flightBook.clear(); }
  // Writes recording `record` to `path`: through a temporary file that takes the name only
  // when the closing block came and every byte was written.
  bool downloadFlight(int record, const CString& path, IDriverProgress* progress);

  void SetTimings(const FlarmTimings& timings) { m_timings = timings; }
  CSerFileNT& Port() { return m_port; }

  // A value as it may stand in a "$PFLAC,S" sentence: without the characters that would end
  // or split the sentence (',', '*', '$', CR, LF).
  static CString SentenceSafe(const CString& value);

 private:
  // Reads what has arrived (up to five reads while data keeps coming) into the collectors.
  void ReadInput(bool binary);
  DWORD PollPause(DWORD timeLimitMs) const;
  bool query(const CString& request, int field, DWORD timeLimitMs, CString& result);
  bool sendFrame(uint8_t type, const flarm::Bytes& payload, flarm::FlarmFrame& answer, DWORD timeLimitMs);
  bool ping(DWORD timeLimitMs);
  bool identify();

  CSerFileNT m_port;
  int m_state = kNotConnected;
  DWORD m_identifiedAt = 0;
  int m_baudCode = kBaud19200;
  CString m_hardwareVersion, m_softwareVersion, m_obstacleDb, m_serial;
  CString m_pilotWritten[kPilotSettings];
  flarm::FlarmLineCollector m_lines;
  flarm::FlarmFrameCollector m_frames;
  flarm::FlarmFlightBook m_flightBook;
  FlarmTimings m_timings;
};
