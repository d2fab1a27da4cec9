// The airspace records that the ZS1 export reads. They belong to the data library, whose
// OpenAir reader fills them; a build whose data library does not carry them yet uses the same
// layout from here.
#pragma once

#if __has_include("PDA/qv_connect/src/data/airspace_record.h")
#include "PDA/qv_connect/src/data/airspace_record.h"
#else
#include <vector>

#include "base/cstring.h"

enum EAirspaceElementKind { AS_ELEMENT_POINT = 0, AS_ELEMENT_ARC = 1, AS_ELEMENT_CIRCLE = 2 };
enum EAirspaceLimitRef { AS_REF_GND = 0, AS_REF_FL = 1, AS_REF_MSL = 2, AS_REF_UNLIMITED = 3, AS_REF_NONE = 5 };
inline constexpr int kAirspaceNoClass = 15;

struct AirspaceElement {
  int m_kind = AS_ELEMENT_POINT;
  double m_latitude = 0;   // the point, or the centre of an arc or circle
  double m_longitude = 0;
  double m_radius1 = 0;    // circle radius; arc radius at its start
  double m_radius2 = 0;    // arc radius at its end
  BYTE m_clockwise = 1;    // arcs: 1 clockwise, 0 counter-clockwise
  double m_startLat = 0, m_startLon = 0;
  double m_endLat = 0, m_endLon = 0;
};

struct AirspaceRecord {
  int m_class = kAirspaceNoClass;
  CString m_name;
  int m_floorRef = AS_REF_NONE;
  double m_floor = 0;       // metres (GND, MSL) or the flight level number
  int m_ceilingRef = AS_REF_NONE;
  double m_ceiling = 0;
  BYTE m_output = 1;
  double m_south = 90;
  double m_north = -90;
  double m_west = 180;
  double m_east = -180;
  std::vector<AirspaceElement> m_elements;
};

struct CAirspaceSet {
  CString m_text;
  std::vector<AirspaceRecord> m_airspaces;
};
#endif
