// The position thread: every 200 ms its step watches the serial thread, starts and stops
// the position sources that the program asks for, and, paced by the replay speed, turns
// the receive ring or the replayed IGC file into fixes for the fix store. The input side
// (ring, extraction, group learning, parsers) works without a thread, under the locks its
// comment names, so tests and tools drive it directly.
#pragma once
#include <string>

#include "base/cstring.h"
#include "pocket/core/thread_gdi.h"
#include "flarm.h"
#include "group_sync.h"
#include "nmea_fields.h"
#include "position_peers.h"
#include "position_record.h"
#include "receive_ring.h"
#include "sentence_extractor.h"

// Flight computers on the port: bit 7 connected, the low bits the type.
inline constexpr int kFlightComputerQm22 = 0x80;
inline constexpr int kFlightComputerC302 = 0x81;
inline constexpr int kFlightComputerB50 = 0x82;

// igInputFlags: which values the instruments may set.
inline constexpr uint32_t kInputWind = 0x1;
inline constexpr uint32_t kInputPolar = 0x4;
inline constexpr uint32_t kInputVario = 0x10;
inline constexpr uint32_t kInputQnh = 0x40;
inline constexpr uint32_t kInputAverager = 0x100;
inline constexpr uint32_t kInputMacCready = 0x400;
inline constexpr uint32_t kInputBallast = 0x1000;
inline constexpr uint32_t kInputBugs = 0x4000;
inline constexpr uint32_t kInputFlarmAudio = 0x10000;
inline constexpr uint32_t kInputFlarmVisual = 0x20000;
inline constexpr uint32_t kInputFlarmTargets = 0x40000;
inline constexpr uint32_t kInputB50Altitude = 0x80000;

// The polar coefficients last received from the flight computer (the settings file's
// gFlightComputerPolar).
extern double& gInstrumentPolarA;
extern double& gInstrumentPolarB;
extern double& gInstrumentPolarC;

class CIgcFile;
class CSerialComm;

// Command posted to the main window when the serial thread has gone quiet.
inline constexpr UINT kCmdRestartThreadSerial = 32836;
// The watchdog's limits: a serial step, and data on an open port.
inline constexpr DWORD kSerialStepTimeoutMs = 5000;
inline constexpr DWORD kSerialDataTimeoutMs = 10000;
inline constexpr DWORD kPosStepMs = 200;
// Seconds without a fix before the link state says so; the Cambridge switch is resent
// at every multiple of kCambridgeResendS.
inline constexpr int kFixGapS = 4;
inline constexpr int kCambridgeResendS = 8;

class CThreadPos : public CThreadGDI {
 public:
  // Peers and table are not owned; null peers are the installed ones (or nothing), a null
  // table is pgFlarm.
  explicit CThreadPos(IPositionPeers* peers = nullptr, CFlarm* flarm = nullptr);
  // As a worker thread (StartWorkerThread): owner view and its device context.
  CThreadPos(CWnd* owner, HDC hdc, IPositionPeers* peers = nullptr, CFlarm* flarm = nullptr);
  // Stops the sources this thread runs.
  ~CThreadPos() override;

  BOOL InitInstance() override;
  // Watchdog, source changes, paced processing, then a 200 ms pause.
  void SingleStep() override;

  // Posts the serial-thread restart when the serial step or its data have been missing too
  // long (not during a replay, a pause or the test file); TRUE when it posted.
  BOOL CheckSerialWatchdog();
  // Next step tick = last step tick + the pause of igReplaySpeed.
  void ScheduleNextStep();
  // The pause of a replay speed 0..9, ms (0 for 9: every step).
  static DWORD PauseOfSpeed(int speed);
  // Processes one active source; `produced` is set when a fix went to the fix store.
  void ProcessSource(int kind, BOOL& produced);
  BOOL StartSource(int kind);
  BOOL StopSource(int kind);
  // The test file ended: play it again from its start.
  void RestartSerialSource();
  // The replay starts again at the first record of its file.
  void RewindReplay();
  void OnDataResumed();
  void UpdateAltitudeSourceLabel();

  // Clears the ring and its positions, the protocol, the extractor, the group learning,
  // the position record, the last fix time and the next step tick.
  void ResetInput();

  // Serial reader side (pgPortMutex held): appends a block; TRUE when it revealed the
  // binary packet stream.
  BOOL AppendReceived(const BYTE* bytes, int count) { return m_ring.Append(bytes, count); }
  int WaitingBytes() const { return m_ring.Waiting(); }

  // Extraction (pgPortMutex held).
  CString GetNextSentence();
  BOOL GetNextSentence(std::wstring& sentence);
  CString GetNextPacket() { return m_ring.GetNextPacket(); }
  int FindPacketStart(const CString& marker) const { return m_ring.FindPacketStart(marker); }
  int FindNextPacketStart() const { return m_ring.FindNextPacketStart(); }
  // The GPS dialog's live view, from the user-interface thread: takes pgPortMutex itself
  // (at most 200 ms; nothing when it stays taken).
  CString GetMonitorText();

  // Hands one extracted sentence or packet to its parser and keeps the record's altitude
  // validity; TRUE when it completed the group of one second (the record then holds a
  // fix for the fix store).
  BOOL ProcessSentence(const CString& text);

  // Field splitter over the sentence in hand.
  void BeginSentence(const CString& text);
  CString NextField(int n);

  // Parsers: the sentence text without its start character.
  BOOL ParseGPRMC(const CString& text);
  BOOL ParseGPGGA(const CString& text);
  BOOL ParseGPVTG(const CString& text);
  BOOL ParsePGRMZ(const CString& text, short& altitude, BOOL& isGps);
  BOOL ParseLXWP0(const CString& text);
  BOOL ParsePCAID(const CString& text);
  BOOL ParsePZAN1(const CString& text);
  BOOL ParsePGCS(const CString& text);
  BOOL ParseGPWIN(const CString& text);
  BOOL ParsePQMC(const CString& text);
  BOOL ParseW(const CString& text);
  BOOL ParsePBB50(const CString& text);
  BOOL ParseBinaryPacket(const CString& packet);
  BOOL ParsePSFS(const CString& text);
  BOOL ParsePFLAU(const CString& text);
  BOOL boProcessFlarmLAA(const CString& text);

  PositionRecord& Record() { return m_record; }
  IPositionPeers& Peers() { return *m_peers; }
  CIgcFile* ReplayReader() { return m_pIgc; }
  int LastFixTime() const { return m_lastFixTime; }
  BOOL AltitudeCaptionIsGps() const { return m_altCaptionGps; }

  // Longest port read seen, ms (-1 none yet); kept by the serial reader.
  int tiMaxReadFileWait = -1;
  int SyncMode() const { return m_sync.Mode(); }
  int Protocol() const { return m_ring.iProtocol; }
  void SetTestFileMode(BOOL on) { m_testFileMode = on; }
  CReceiveRing& Ring() { return m_ring; }

 private:
  // Reads the coordinate pair of RMC (fields 3-6) and GGA (fields 2-5); FALSE when a
  // field is too short to hold one.
  BOOL ReadPosition(std::wstring_view lat, std::wstring_view latHemisphere, std::wstring_view lon,
                    std::wstring_view lonHemisphere);
  CFlarm& Flarm() { return m_flarm != nullptr ? *m_flarm : *pgFlarm; }
  BOOL HasFlarm() const { return m_flarm != nullptr || pgFlarm != nullptr; }

  void ProcessSerial(BOOL& produced);
  void ProcessReplay(BOOL& produced);
  // Takes the next sentence or packet under pgPortMutex (200 ms at most); FALSE for none.
  BOOL TakeSentence(CString& text);
  void HandOverFix(CSerialComm& comm);
  void CheckFixGap(CSerialComm& comm);
  // Empties the FLARM table under its mutex; logs when the mutex stays taken.
  void ResetFlarm(const wchar_t* where);
  void ResetFlightDataAll();

  IPositionPeers* m_peers;
  CFlarm* m_flarm;
  CIgcFile* m_pIgc = nullptr;     // the replay reader while the replay source runs
  BOOL m_startedSerial = FALSE;   // this thread started the serial source
  int m_lastFixTime = 0;          // local s of day of the last accepted fix
  DWORD m_lastStepTick = 0;
  DWORD m_nextStepTick = 0;
  BOOL m_altCaptionGps = TRUE;    // the altitude box was last captioned "GPS"
  CReceiveRing m_ring;
  CSentenceExtractor m_extractor;
  CGroupSync m_sync;
  CNmeaFields m_fields;
  std::wstring m_fieldText;  // the sentence the splitter works on
  std::wstring m_sentence;   // extraction buffer, kept for its capacity
  PositionRecord m_record;
  BOOL m_testFileMode = FALSE;
};

extern CThreadPos* pgThreadPos;
