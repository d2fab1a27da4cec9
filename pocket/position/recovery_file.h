// The recovery file Rec.txt: the flight's IGC records, written line by line while it is
// flown and flushed after every line, so that a crash loses at most the line in hand. At
// the next start an interrupted flight is read back into the fix store; at QUIT the file is
// completed with its L and G records and moved to its IGC name (igc_save.h).
//
// Lines are 8-bit text with CR LF; the record layouts are in igc_records.h. The file only
// ever ends with a whole line: a line the storage refuses (full, or taken out) is cut off
// again and kept in memory with every line after it, and they are written in order as soon
// as the storage takes them; the pilot is told once when that begins.
#pragma once
#include <cstdint>
#include <deque>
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

  // Writes the lines kept in memory; TRUE when none is left. How many are left.
  BOOL WriteKeptLines();
  size_t KeptLines();
  // The flight is dropped: the file and the lines kept in memory.
  void Empty();
  // The start-up could not open the file and told the pilot so: the flight's first
  // refused line tells nothing more.
  void NotOpenedAndTold();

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
  // Under m_lock: one line at the end of the file, whole or not at all.
  bool AppendWholeLine(const CString& line);
  // Under m_lock: the kept lines in order, as far as the storage takes them.
  BOOL WriteKeptLocked();
  std::vector<CString> HeaderLinesDue();
  BOOL TakeRecoveredLine(const CString& line, int32_t& lastTime, bool& first);
  // After a recovery: the file ends behind its last whole line that is no L or G record.
  void EndAtLastRecord();
  // The header lines still to be written: those after the begun header's lines when they
  // are the head of this header; otherwise the begun lines are cut off and all are due.
  size_t ContinueBegunHeader(const std::vector<CString>& header);

  CCriticalSection m_lock;
  BegunHeader m_begunHeader;
  bool m_holding = false;
  bool m_headerDue = false;
  // The lines not yet in the file: held for the task, or refused by the storage.
  std::deque<CString> m_kept;
  size_t m_lostLines = 0;
  // Where a refused line began, while the cut back to there is still to be made.
  long m_tornFrom = -1;
  bool m_refusing = false;
  DWORD m_refusal = 0;  // the error of the last refused line
};

extern CRecoveryFile* pgRecoveryFile;

// What the pilot is told when the storage refuses the flight's records.
CString RecordingRefusedText(const CString& path);

// Start-up: opens (creating when missing) the recovery file in the program folder as
// pgRecoveryFile, and offers an interrupted flight back into the fix store. Result: the
// number of lines read back (0 when there was nothing or the pilot declined).
int RecoverInterruptedFlight();
