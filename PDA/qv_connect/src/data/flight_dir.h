// One flight of a recorder's flight directory, and the list the drivers fill.
#pragma once

#include <ctime>
#include <vector>

#include "base/cstring.h"

// A broken-down local time: the nine 32-bit fields of the C calendar time, in its order,
// without the C library's extra members, so entries copy byte for byte.
struct SFlightTime {
  int tm_sec = 0;
  int tm_min = 0;
  int tm_hour = 0;
  int tm_mday = 0;
  int tm_mon = 0;    // 0-11
  int tm_year = 0;   // years since 1900
  int tm_wday = 0;
  int tm_yday = 0;
  int tm_isdst = -1;

  static SFlightTime FromTm(const std::tm& t);
  std::tm ToTm() const;
};
static_assert(sizeof(SFlightTime) == 36);

class CFlightDirEntry {
 public:
  CFlightDirEntry() = default;
  CFlightDirEntry(int index, const SFlightTime& date, const SFlightTime& start, const SFlightTime& end,
                  const CString& pilot, const CString& secondText, const CString& fileName);
  CFlightDirEntry(const CFlightDirEntry&) = default;
  CFlightDirEntry& operator=(const CFlightDirEntry&) = default;
  virtual ~CFlightDirEntry() = default;

  // The flight's position in the recorder's directory: what the driver is asked for.
  int GetIndex() const { return m_index; }
  SFlightTime GetDate() const { return m_date; }
  SFlightTime GetStartTime() const { return m_start; }
  SFlightTime GetEndTime() const { return m_end; }
  const CString& GetPilot() const { return m_pilot; }
  const CString& GetSecondText() const { return m_secondText; }
  // Name of the IGC file (the download puts the flight folder in front).
  const CString& GetFileName() const { return m_fileName; }

 private:
  int m_index = 0;
  SFlightTime m_date;
  SFlightTime m_start;
  SFlightTime m_end;
  CString m_pilot;
  CString m_secondText;
  CString m_fileName;
};

class CFlightDirList {
 public:
  virtual ~CFlightDirList() = default;

  // Appends a copy; a full list doubles its room (at least one entry).
  void PushBack(const CFlightDirEntry& entry);
  int GetCount() const { return int(m_entries.size()); }
  int GetCapacity() const { return int(m_entries.capacity()); }
  // i must be in range.
  const CFlightDirEntry& GetAt(int i) const { return m_entries[size_t(i)]; }
  const CFlightDirEntry& operator[](int i) const { return GetAt(i); }
  void Clear() { m_entries.clear(); }

 private:
  std::vector<CFlightDirEntry> m_entries;
};
