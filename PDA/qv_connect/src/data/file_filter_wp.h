// CFileFilterWP: the WinPilot turnpoint format (.dat), which several navigation programs
// share; the database registers it under each of their names. Turnpoints only (no routes).
//
// Lines starting with "*" are comments; fields separated by ",":
// | # | field      | read                                              | written                      |
// |---|------------|---------------------------------------------------|------------------------------|
// | 1 | number     | id                                                | running number 1, 2, 3 ...   |
// | 2 | latitude   | DD:MM:SSN or DD:MM.mmmN                           | DD:MM.mmmN                   |
// | 3 | longitude  | DDD:MM:SSE or DDD:MM.mmmE                         | DDD:MM.mmmE                  |
// | 4 | altitude   | integer; feet when the field holds "f"            | whole metres 0 ... 8000, "M" |
// | 5 | attributes | a airfield, l outlanding, s start, f finish       | L or A, H (home), S, F or T  |
// | 6 | name       | name and short name                               | without , LF CR TAB          |
// | 7 | comment    | description; a leading 118-136 MHz number is the frequency | frequency and description, 30 characters |
#pragma once

#include "file_filter.h"

class CFileFilterWP : public CFileFilter {
 public:
  explicit CFileFilterWP(const CString& name) : m_name(name) {}

  CString GetName() const override { return m_name; }
  CString GetExtension() const override { return L"dat"; }
  bool Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) override;
  bool Write(CTextStream& stream, const CTurnpointList& turnpoints, const CRouteList& routes) override;

 private:
  CString m_name;
};
