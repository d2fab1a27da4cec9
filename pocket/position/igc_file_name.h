// The IGC short file name: date code, 'x', the logger id as GetIgcLoggerId returns it
// (lower case), the flight number 1..9 and ".igc".
//
// | char | content                                                    |
// |------|------------------------------------------------------------|
// | 0    | last digit of the year                                     |
// | 1    | month as one lower-case hex digit 1..9, a..c               |
// | 2    | day: 1..9 for days 1 to 9, a..v for days 10 to 31          |
#pragma once
#include "base/cstring.h"

CString IgcDateCode(int day, int month, int year);
// folder + exactly one backslash + name.
CString IgcFilePath(const CString& folder, const CString& dateCode, const CString& loggerId, int flightNumber);
// The first flight number 1..9 whose file does not exist in the folder; 9 when all do.
int IgcFlightNumber(const CString& folder, const CString& dateCode, const CString& loggerId);
