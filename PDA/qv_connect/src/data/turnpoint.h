// CTurnpoint: one turnpoint as the recorder-link program moves it between its pages, its
// file filters and the recorder drivers. Shared through CRefPtr: one object can sit in the
// turnpoint list, in several routes and in a driver's upload buffer at once.
#pragma once

#include "base/cstring.h"

// Type codes: 1 to 15 are landmarks, multiples of 256 landing sites.
enum ETurnpointType {
  TP_TYPE_TURNPOINT = 1,
  TP_TYPE_SUMMIT = 10,
  TP_TYPE_PASS = 14,
  TP_TYPE_AIRPORT = 256,
  TP_TYPE_AIRPORT_MIL = 512,
  TP_TYPE_AIRFIELD = 768,
  TP_TYPE_AIRPORT_CIVIL = 1024,
  TP_TYPE_AIRFIELD_CLOSED = 1280,
  TP_TYPE_HELIPORT = 1536,
  TP_TYPE_GLIDER_SITE = 1792,
  TP_TYPE_ULTRALIGHT = 2048,
  TP_TYPE_PARACHUTE = 2304,
  TP_TYPE_BALLOON = 2560,
  TP_TYPE_OUTLANDING = 2816,
};

// Runway surfaces as the SeeYou styles map them; the drivers treat 0 and 1 as hard. A point
// whose file names no surface has TP_SURFACE_UNKNOWN.
enum { TP_SURFACE_HARD = 1, TP_SURFACE_GRASS = 3, TP_SURFACE_UNKNOWN = 5 };

// The twelfth field of a pocket turnpoint line (the glide computer's preferred runway) of a
// point whose file gave none.
inline constexpr int kDefaultAuxCode = 1;

// A type with any bit of 0xFF00 is a landing site.
inline bool IsLandingSite(int type) { return (type & 0xFF00) != 0; }

// The texts of a pocket turnpoint line's fields whose value does not tell how they were
// written: an empty elevation (the terrain's to the glide computer) or preference, a pass's
// "M", lower-case kind letters, a coordinate in another form, a runway pair without a length.
// The pocket writer writes a field's text back as long as the point keeps the value that text
// gave, so that a file read and saved again keeps the pilot's lines.
struct CPocketFieldTexts {
  bool read = false;  // the point was read from a pocket turnpoint line
  CString latitude, longitude, elevation, kind, runway, runwayLength, surface, preference;
};

class CTurnpoint {
 public:
  CTurnpoint() = default;
  CTurnpoint(const CTurnpoint&) = default;
  CTurnpoint& operator=(const CTurnpoint&) = default;
  virtual ~CTurnpoint() = default;

  int m_id = 0;                 // identity in a list; the pocket file's five-digit number
  CString m_name;               // full name
  CString m_shortName;          // short name or code sent to recorders
  CString m_description;        // comment
  double m_elevation = 0;       // metres above sea level
  int m_auxCode = kDefaultAuxCode;  // twelfth field of a pocket turnpoint line
  double m_latitude = 0;        // degrees, north positive
  double m_longitude = 0;       // degrees, east positive
  int m_type = TP_TYPE_TURNPOINT;
  int m_home = 0;               // non-zero: the home field
  CString m_code;               // ninth field of a pocket turnpoint line
  CString m_frequency;          // MHz as text, e.g. 123.500
  double m_runwayLength = 0;    // metres; above 0 means a runway is known
  int m_runwayDirection = 0;    // degrees
  int m_runwaySurface = TP_SURFACE_UNKNOWN;
  BYTE m_start = 0;             // 1: marked as a start point
  BYTE m_finish = 0;            // 1: marked as a finish point
  CString m_country;            // country code
  int m_pointUse = 2;           // 3 marks a checkpoint (set and read by the drivers)
  CPocketFieldTexts m_pocketTexts;  // as read from a pocket turnpoint line
};
