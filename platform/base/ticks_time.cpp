#include "base/ticks_time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "base/last_error.h"

namespace {

constexpr LONGLONG kTicksPerSecond = 10'000'000;    // FILETIME units
constexpr LONGLONG kEpochDays1601To1970 = 134774;  // days from 1601-01-01 to 1970-01-01
constexpr ULONGLONG kUnixEpochAsFileTime = 116444736000000000ull;

// A replaceable source: the flag keeps the common path free of the lock.
template <class T>
class Source {
 public:
  void Set(std::function<T()> f) {
    std::lock_guard<std::mutex> hold(lock_);
    fn_ = std::move(f);
    active_.store(static_cast<bool>(fn_), std::memory_order_release);
  }
  bool Active() const { return active_.load(std::memory_order_acquire); }
  T Call() {
    std::lock_guard<std::mutex> hold(lock_);
    return fn_ ? fn_() : T();
  }

 private:
  std::mutex lock_;
  std::function<T()> fn_;
  std::atomic<bool> active_{false};
};

Source<DWORD>& TickSource() {
  static Source<DWORD> s;
  return s;
}

Source<ULONGLONG>& HostClock() {
  static Source<ULONGLONG> s;
  return s;
}

std::atomic<LONGLONG> gLocalOffset{0};

ULONGLONG HostNow() {
  if (HostClock().Active()) return HostClock().Call();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  return kUnixEpochAsFileTime + static_cast<ULONGLONG>(ns / 100);
}

ULONGLONG ProcessNow() { return HostNow() + static_cast<ULONGLONG>(gLocalOffset.load()); }

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The host time zone's offset from UTC (seconds) at a UTC instant given as a FILETIME value.
LONGLONG ZoneOffsetAt(ULONGLONG fileTime) {
  if (fileTime > 0x7FFFFFFFFFFFFFFFull) return 0;  // no date: nothing to shift by
  time_t t = static_cast<time_t>((static_cast<LONGLONG>(fileTime) - static_cast<LONGLONG>(kUnixEpochAsFileTime)) /
                                 kTicksPerSecond);
  struct tm parts;
  if (localtime_r(&t, &parts) == nullptr) return 0;
  return parts.tm_gmtoff;
}

ULONGLONG UtcToLocal(ULONGLONG utc) { return utc + static_cast<ULONGLONG>(ZoneOffsetAt(utc) * kTicksPerSecond); }

ULONGLONG LocalToUtc(ULONGLONG local) {
  // The offset belongs to the UTC instant we are looking for; one refinement settles it
  // (for a local time that a daylight-saving change skips or repeats, one of the candidates).
  ULONGLONG guess = local - static_cast<ULONGLONG>(ZoneOffsetAt(local) * kTicksPerSecond);
  return local - static_cast<ULONGLONG>(ZoneOffsetAt(guess) * kTicksPerSecond);
}

void QuadToSystemTime(ULONGLONG v, SYSTEMTIME* st) {
  ULONGLONG totalSeconds = v / kTicksPerSecond;
  LONGLONG days = static_cast<LONGLONG>(totalSeconds / 86400) - kEpochDays1601To1970;
  ULONGLONG secondOfDay = totalSeconds % 86400;
  LONGLONG year;
  unsigned month, day;
  platform::CivilFromDays(days, year, month, day);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  st->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  st->wHour = static_cast<WORD>(secondOfDay / 3600);
  st->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  st->wSecond = static_cast<WORD>(secondOfDay % 60);
  st->wMilliseconds = static_cast<WORD>(v % kTicksPerSecond / 10000);
}

BOOL Invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

namespace platform {

LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d) {
  y -= m <= 2;
  LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  LONGLONG yoe = y - era * 400;
  LONGLONG doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(LONGLONG z, LONGLONG& y, unsigned& m, unsigned& d) {
  z += 719468;
  LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  LONGLONG doe = z - era * 146097;
  LONGLONG yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  LONGLONG doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  LONGLONG mp = (5 * doy + 2) / 153;
  d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace platform

DWORD GetTickCount() {
  if (TickSource().Active()) return TickSource().Call();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  return static_cast<DWORD>(static_cast<ULONGLONG>(ms));
}

void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (dwMilliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime != nullptr) QuadToSystemTime(ProcessNow(), lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime != nullptr) QuadToSystemTime(UtcToLocal(ProcessNow()), lpSystemTime);
}

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  if (lpSystemTimeAsFileTime != nullptr) *lpSystemTimeAsFileTime = platform::QuadToFileTime(ProcessNow());
}

BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime) {
  FILETIME local;
  if (!SystemTimeToFileTime(lpSystemTime, &local)) return FALSE;
  ULONGLONG wanted = LocalToUtc(platform::FileTimeToQuad(local));
  gLocalOffset.store(static_cast<LONGLONG>(wanted - HostNow()));
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME lpFileTime) {
  if (st == nullptr || lpFileTime == nullptr) return Invalid();
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    return Invalid();
  }
  LONGLONG days = platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kEpochDays1601To1970;
  LONGLONG seconds = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
  *lpFileTime = platform::QuadToFileTime(static_cast<ULONGLONG>(seconds * kTicksPerSecond + st->wMilliseconds * 10000LL));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (lpFileTime == nullptr || lpSystemTime == nullptr) return Invalid();
  ULONGLONG v = platform::FileTimeToQuad(*lpFileTime);
  if (v > 0x7FFFFFFFFFFFFFFFull) return Invalid();
  QuadToSystemTime(v, lpSystemTime);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (lpFileTime == nullptr || lpLocalFileTime == nullptr) return Invalid();
  *lpLocalFileTime = platform::QuadToFileTime(UtcToLocal(platform::FileTimeToQuad(*lpFileTime)));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (lpLocalFileTime == nullptr || lpFileTime == nullptr) return Invalid();
  *lpFileTime = platform::QuadToFileTime(LocalToUtc(platform::FileTimeToQuad(*lpLocalFileTime)));
  return TRUE;
}

LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  ULONGLONG a = platform::FileTimeToQuad(*lpFileTime1);
  ULONGLONG b = platform::FileTimeToQuad(*lpFileTime2);
  return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (lpPerformanceCount == nullptr) return Invalid();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(ns / 100);
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (lpFrequency == nullptr) return Invalid();
  lpFrequency->QuadPart = kTicksPerSecond;
  return TRUE;
}

namespace platform {

void SetTickSourceForTest(std::function<DWORD()> source) { TickSource().Set(std::move(source)); }
void SetHostClockForTest(std::function<ULONGLONG()> source) { HostClock().Set(std::move(source)); }
LONGLONG LocalTimeOffset() { return gLocalOffset.load(); }
void ResetLocalTimeOffset() { gLocalOffset.store(0); }

}  // namespace platform
