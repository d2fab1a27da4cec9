// Ticks, pauses and the clock of the native API.
//
// GetTickCount is a 32-bit count of milliseconds from a monotonic clock; it wraps after
// about 49.7 days, and callers compare tick differences unsigned. Tests replace its source
// to walk it across the wrap.
//
// The programs may set the device clock (SetLocalTime). That never touches the host clock:
// the difference is kept as a per-process offset that GetLocalTime and GetSystemTime add.
// Local time is the host's time zone (TZ), with its daylight-saving rules.
#pragma once

#include <functional>

#include "base/wintypes.h"

DWORD GetTickCount();
void Sleep(DWORD dwMilliseconds);  // Sleep(0) yields; Sleep(INFINITE) never returns

void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
// Moves this process's clock so that GetLocalTime reads the given time now. FALSE and
// ERROR_INVALID_PARAMETER for a time that does not exist (wDayOfWeek is ignored).
BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime);

// FILETIME: 100-ns intervals since 1 January 1601 (UTC, or local for a "local file time").
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);  // -1, 0, 1

// A monotonic counter at 10 MHz.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

namespace platform {

// Replaces the source of GetTickCount; an empty function restores the monotonic clock.
void SetTickSourceForTest(std::function<DWORD()> source);

// Replaces the host's UTC clock (as 100-ns intervals since 1601) that the local and system
// time read; an empty function restores the real clock.
void SetHostClockForTest(std::function<ULONGLONG()> source);

// The offset that SetLocalTime keeps (100-ns intervals), and its reset to the host clock.
LONGLONG LocalTimeOffset();
void ResetLocalTimeOffset();

// Days since 1970-01-01 of a civil date in the proleptic Gregorian calendar, and back.
LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d);
void CivilFromDays(LONGLONG z, LONGLONG& y, unsigned& m, unsigned& d);

// FILETIME as one 64-bit number and back.
inline ULONGLONG FileTimeToQuad(const FILETIME& ft) {
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME QuadToFileTime(ULONGLONG v) {
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

}  // namespace platform
