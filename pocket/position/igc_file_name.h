// The IGC short file name: date code (FormatIgcDateCode, shared_helpers.h), 'x', the logger
// id as GetIgcLoggerId returns it (lower case), the flight number 1..9 and ".igc".
#pragma once
#include "base/cstring.h"

// folder + exactly one backslash + name.
CString IgcFilePath(const CString& folder, const CString& dateCode, const CString& loggerId, int flightNumber);
// The first flight number 1..9 whose file does not exist in the folder; 9 when all do.
int IgcFlightNumber(const CString& folder, const CString& dateCode, const CString& loggerId);
