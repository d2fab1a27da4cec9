// The end of a flight at QUIT: decides whether a flight was flown, asks the pilot, stops
// the worker threads and stores the recovery file as an IGC file with its L and G records.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

class CRecoveryFile;

enum class IgcSaveResult {
  Nothing,     // the recovery file was empty (or emptied: no flight)
  KeptForRecovery,  // the pilot chose to keep it for the next start
  Stored,      // moved to its IGC name
  Failed,      // could not be stored; the flight stays in the recovery file (reported)
};

// The recovery file is pgRecoveryFile unless one is given. storedPath receives the IGC
// path when stored.
IgcSaveResult SaveIgcFile(CRecoveryFile* file = nullptr, CString* storedPath = nullptr);
