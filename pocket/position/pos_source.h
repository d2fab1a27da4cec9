// The position sources: the serial port (live data) or the replay of an IGC file. Any part
// of the program asks for a source by setting its wanted flag; the position thread compares
// wanted and active flags at every step and starts or stops sources itself, under the
// position-source lock, so that source changes never overlap the processing of a fix.
#pragma once
#include <atomic>

#include "base/cstring.h"
#include "kernel/sync_classes.h"

enum PositionSourceKind { kSourceSerial = 0, kSourceReplay = 1, kSourceOther = 2 };
inline constexpr int kSourceKinds = 3;

// Indexed by PositionSourceKind: asked for, and running on the position thread.
extern std::atomic<int> igSourceWanted[kSourceKinds];
extern std::atomic<int> igSourceActive[kSourceKinds];
// TRUE while a replay runs (the fix store records nothing then).
extern std::atomic<BOOL> bogReplayActive;
// 0..9 paces every source; igReplayStartSpeed (5 unless the command line asks another) at
// every replay start.
extern std::atomic<int> igReplaySpeed;
extern std::atomic<int> igReplayStartSpeed;

class CPosSource {
 public:
  CPosSource();

  // Wanted flag of `kind` = value, every other wanted flag 0. Callers outside the position
  // thread hold the lock.
  void SelectSource(int kind, int value);
  // Replays an existing IGC file; a missing file or a folder changes nothing.
  BOOL StartReplay(const CString& path);

  CCriticalSection m_lock;  // the position-source lock
  CString m_replayPath;
  // While TRUE every start of the serial source resets the flight data; the recovery of an
  // interrupted flight and the serial-thread restart clear it.
  std::atomic<BOOL> m_resetOnSerialStart{TRUE};
};

extern CPosSource* pgPosSource;

// Forgets everything derived from the flight so far, through the installed peers. The
// caller holds the position-source lock.
void ResetFlightData();
