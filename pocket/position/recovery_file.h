// The recovery file Rec.txt: the flight's IGC records, written line by line while it is
// flown and flushed after every line, so that a crash loses at most the line in hand. At
// the next start an interrupted flight is read back into the fix store; at QUIT the file is
// completed with its L and G records and moved to its IGC name (igc_save.h).
//
// Lines are 8-bit text with CR LF; the record layouts are in igc_records.h.
#pragma once
#include <cstdint>
#include <vector>

#include "base/cstring.h"
#include "kernel/sync_classes.h"
#include "pocket/core/line_file.h"

class CFixes;

class CRecoveryFile : public CLineFile {
 public:
  static constexpr UINT kOpenMode = 0x3002;  // read/write, create, never truncate

  explicit CRecoveryFile(const CString& path);

  void WriteHeader();
  // Header, the first B record (climbs 0, no wind) and a fresh start of the optimisation
  // and the task check. A new flight measures its first B record from nowhere.
  void StartRecording(const int32_t& t, const double& lat, const double& lon, const int16_t& baro,
                      const int16_t& gps);
  // One B record, unless the glider moved 0.008 km or less since the last one.
  void WriteBRecord(const int32_t& t, const double& lat, const double& lon, const int16_t& baro,
                    const int16_t& gps, const float& climbAvg, const float& vario, const int32_t& newWind);
  // The file must be closed. FALSE when it could not be read (no G records then) or the
  // records could not be written.
  BOOL AppendGRecords();
  // Offers an interrupted flight back; the number of lines read.
  int Recover();

  // The start-up selects the flight's task only once the navigation data are read, while a
  // fast GPS may reach the sixth fix before that. Between these two calls a recording that
  // begins keeps its lines in memory; TaskSelected then writes the header with the task's
  // C records, followed by the B records held meanwhile.
  void HoldUntilTaskSelected();
  void TaskSelected();

  // Held by every write and by the QUIT handling, so a B record never interleaves with the
  // flight test, the emptying or the completion of the file.
  CCriticalSection& FileLock() { return m_lock; }

  // The fix store read for the date and refilled by Recover; gFixes unless a test sets one.
  CFixes* pFixes;
  double dLastBLat = 0, dLastBLon = 0;
  // TRUE while the file holds a recovered flight that the store goes on with: its header
  // is written already, so the store's sixth fix continues it with a B record. A new flight
  // of the store (its reset) ends this.
  BOOL boContinuesRecovered = FALSE;

 private:
  // The header lines a recovered file holds when it was cut before its first B record
  // (empty when it holds a B record or nothing). The next header completes them.
  struct BegunHeader {
    bool begun = false;
    std::vector<CString> lines;
  };

  BOOL WriteLineLocked(const CString& line);
  BOOL TakeRecoveredLine(const CString& line, int32_t& lastTime, bool& first);
  void DropPartialLastLine();
  // The header lines still to be written: those after the begun header's lines when they
  // are the head of this header; otherwise the begun lines are cut off and all are due.
  size_t ContinueBegunHeader(const std::vector<CString>& header);

  CCriticalSection m_lock;
  BegunHeader m_begunHeader;
  bool m_holding = false;
  bool m_headerDue = false;
  std::vector<CString> m_held;
};

extern CRecoveryFile* pgRecoveryFile;

// Start-up: opens (creating when missing) the recovery file in the program folder as
// pgRecoveryFile, and offers an interrupted flight back into the fix store. Result: the
// number of lines read back (0 when there was nothing or the pilot declined).
int RecoverInterruptedFlight();
