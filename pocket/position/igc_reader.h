// The replay source's reader: hands out the B records of an IGC flight file one at a
// time, as if they came from the GPS. It keeps one record in hand and reads ahead, so that
// records that do not move the glider are consumed and the time runs on across midnight.
//
// B record, as read (character positions from 0; the rest of the line is ignored):
//
//   pos    len  field
//   0      1    'B'
//   1      6    time of day HHMMSS (UTC)
//   7      8    latitude  DDMMmmmN/S
//   15     9    longitude DDDMMmmmE/W
//   24     1    fix validity: 'A' 3D fix, 'V' no fix (used only with "ignore warnings")
//   25     5    pressure altitude, m
//   30     5    GPS altitude, m (absent in a 30-character record: 0)
//
// Lines that are not B records, or shorter than 30 characters, are skipped.
#pragma once
#include "pocket/core/line_file.h"

class IPositionPeers;

class CIgcFile : public CLineFile {
 public:
  static constexpr int kMinRecordLength = 30;
  static constexpr double kMinMoveKm = 0.008;

  // peers: the fix store's hooks (gear-down advice, optimisations); null: the installed ones.
  explicit CIgcFile(const CString& path, IPositionPeers* peers = nullptr);
  ~CIgcFile() override;

  // Reads on from the current file position as from a fresh start.
  void Reset();
  // Rewinds to the file's first record.
  void Rewind() {
    SeekToBegin();
    Reset();
  }

  // The next fix: the record held from the call before, then reads on until a record lies
  // more than 8 m from it, which is held next. Returns the time from the returned fix to
  // the held one (ms), 1000 when there is none. At the end of the file without a record
  // to return, noFix is 1 and the other values are left as they were.
  int GetNextFix(int& time, double& latitude, double& longitude, int& noFix, short& pressureAltitude,
                 short& gpsAltitude);

  // 1 after Reset: the position thread drops the first fix of a (re)started replay, which
  // the next call returns again.
  int iStartMark = 1;

 private:
  struct Record {
    int time;
    double latitude;
    double longitude;
    short pressureAltitude;
    short gpsAltitude;
  };
  // FALSE for a line that is no usable B record.
  BOOL ParseRecord(const CString& line, Record& record) const;

  IPositionPeers* m_peers;
  int m_heldTime = -1;  // s since midnight of the file's first day; -1 nothing held
  int m_dayOffset = 0;
  double m_heldLatitude = 0;
  double m_heldLongitude = 0;
  int m_heldNoFix = 0;
  short m_heldPressureAltitude = 0;
  short m_heldGpsAltitude = 0;
  // One log line per pass for a damaged record, one per reader for a file without fixes.
  BOOL m_damagedLogged = FALSE;
  BOOL m_anyReturned = FALSE;
  BOOL m_emptyLogged = FALSE;
};
