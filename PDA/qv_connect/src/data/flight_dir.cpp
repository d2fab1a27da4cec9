/*
 * Copies calendar times field by field between the C library's std::tm and the nine-field
 * SFlightTime, fills flight entries, and sets how the flight list grows.
 */
#include "flight_dir.h"

#include <algorithm>

SFlightTime SFlightTime::FromTm(const std::tm& t) {
  SFlightTime f;
  f.tm_sec = t.tm_sec;
  f.tm_min = t.tm_min;
  f.tm_hour = t.tm_hour;
  f.tm_mday = t.tm_mday;
  f.tm_mon = t.tm_mon;
  f.tm_year = t.tm_year;
  f.tm_wday = t.tm_wday;
  f.tm_yday = t.tm_yday;
  f.tm_isdst = t.tm_isdst;
  return f;
}

// t{} clears whatever extra members the C library keeps in std::tm, so they hold no leftover
// values.
std::tm SFlightTime::ToTm() const {
  std::tm t{};
  t.tm_sec = tm_sec;
  t.tm_min = tm_min;
  t.tm_hour = tm_hour;
  t.tm_mday = tm_mday;
  t.tm_mon = tm_mon;
  t.tm_year = tm_year;
  t.tm_wday = tm_wday;
  t.tm_yday = tm_yday;
  t.tm_isdst = tm_isdst;
  return t;
}

CFlightDirEntry::CFlightDirEntry(int index, const SFlightTime& date, const SFlightTime& start,
                                 const SFlightTime& end, const CString& pilot, const CString& secondText,
                                 const CString& fileName)
    : m_index(index), m_date(date), m_start(start), m_end(end), m_pilot(pilot), m_secondText(secondText),
      m_fileName(fileName) {}

void CFlightDirList::PushBack(const CFlightDirEntry& entry) {
  // Room goes 1, 2, 4, 8 as entries arrive; the 1 is for a list without room, where doubling 0
  // would stay 0.
  if (m_entries.size() == m_entries.capacity()) m_entries.reserve(std::max<size_t>(1, m_entries.capacity() * 2));
  m_entries.push_back(entry);
}
