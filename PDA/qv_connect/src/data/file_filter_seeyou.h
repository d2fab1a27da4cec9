// CFileFilterSeeYou: SeeYou waypoint files (.cup) with their task section.
//
// First line, exactly: name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc
// Then one waypoint per line, fields separated by "," and optionally enclosed in double
// quotes (a quote inside a quoted field is doubled):
// | field   | form                                   | record                            |
// |---------|----------------------------------------|-----------------------------------|
// | name    | text                                   | name                              |
// | code    | text                                   | short name                        |
// | country | text                                   | country                           |
// | lat     | DDMM.mmmN / S                          | latitude                          |
// | lon     | DDDMM.mmmE / W                         | longitude                         |
// | elev    | number with "m" (metres) or feet       | elevation in metres; required     |
// | style   | 1 turnpoint, 2 grass airfield, 3 outlanding, 4 glider site, 5 hard airfield, 6 pass, 7 summit | type and runway surface |
// | rwdir   | degrees                                | runway direction                  |
// | rwlen   | number with "m" or feet; may be empty  | runway length in metres           |
// | freq    | text                                   | frequency                         |
// | desc    | text                                   | description                       |
// After a line "-----Related Tasks-----" every line is a task: its name, then the names of
// its turnpoints. Lines whose first field is "Options" or starts with "ObsZone" hold task
// options and are passed over.
#pragma once

#include "file_filter.h"

class CFileFilterSeeYou : public CFileFilter {
 public:
  static constexpr const wchar_t* kHeader = L"name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc";
  static constexpr const wchar_t* kTaskSection = L"-----Related Tasks-----";

  CString GetName() const override { return L"SeeYou"; }
  CString GetExtension() const override { return L"cup"; }
  bool Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) override;
  bool Write(CTextStream& stream, const CTurnpointList& turnpoints, const CRouteList& routes) override;
};
