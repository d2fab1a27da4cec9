// CFileFilterQV: the glide computer's own turnpoint file ("pocketSorvane", .txt). The
// recorder-link program reads and writes all of its fields.
//
// One record per line, fields separated by ";"; lines starting with "*" are comments.
//
// Turnpoint line "1":
// | # | field              | read into                              | written from                  |
// |---|--------------------|----------------------------------------|-------------------------------|
// | 1 | number             | id                                     | id, %05d                      |
// | 2 | name               | name and short name                    | name without ";"              |
// | 3 | latitude DDMMmmmH  | latitude                               | thousandths of a minute       |
// | 4 | longitude DDDMMmmmH| longitude                              | thousandths of a minute       |
// | 5 | elevation          | whole metres                           | truncated, %d                 |
// | 6 | kind letters       | type (L, P/M, A, AB AC AG AH AI AM AP AU) | L, A.., P or W              |
// | 7 | frequency          | frequency                              | unchanged                     |
// | 8 | runway pair dd/dd  | direction = first number x 10          | when a runway length is known |
// | 9 | code               | code                                   | without ";"                   |
// |10 | runway length      | whole metres                           | truncated, %d                 |
// |11 | surface code       | when not empty                         | %d; empty when unknown        |
// |12 | auxiliary code     | when not empty                         | %d                            |
// |13 | comment            | description                            | without ";"                   |
//
// Route line "2": id; name; length in km (%.1f); the numbers of its turnpoints.
// Zone line "3": route id; index k (route point k + 1); first and second radius in km
// (%.4f); zone kind; two zone integers; two flag characters T or F.
//
// Kind letters are read in either case. A field whose text the value does not give back (an
// empty elevation or preference, "M", lower-case letters, a coordinate in another form, a
// runway pair without a length) is written as it was read while the point keeps the value
// that text gave (CTurnpoint::m_pocketTexts).
//
// A file holds at most 5000 turnpoints, 50 routes and 20 points per route, and zone lines
// for the first 20 points: the rest is left out with a warning.
#pragma once

#include "file_filter.h"

class CFileFilterQV : public CFileFilter {
 public:
  static constexpr int kMaxTurnpoints = 5000;
  static constexpr int kMaxRoutes = 50;
  static constexpr int kMaxRoutePoints = 20;

  CString GetName() const override { return L"pocketSorvane"; }
  CString GetExtension() const override { return L"txt"; }
  bool Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) override;
  bool Write(CTextStream& stream, const CTurnpointList& turnpoints, const CRouteList& routes) override;
};
