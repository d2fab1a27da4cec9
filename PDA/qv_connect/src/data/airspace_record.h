// Airspace records as recorders that carry airspace are given them: an airspace with its
// class, floor and ceiling, bounding box and outline of points, arcs and circles. Angles
// are degrees (north and east positive), distances metres.
#pragma once

#include <vector>

#include "base/cstring.h"

enum EAirspaceElementKind { AS_ELEMENT_POINT = 0, AS_ELEMENT_ARC = 1, AS_ELEMENT_CIRCLE = 2 };

// Limit references: 0 above ground, 1 flight level, 2 above mean sea level, 3 unlimited,
// 5 not given.
enum EAirspaceLimitRef { AS_REF_GND = 0, AS_REF_FL = 1, AS_REF_MSL = 2, AS_REF_UNLIMITED = 3, AS_REF_NONE = 5 };

// Class 15: no class.
inline constexpr int kAirspaceNoClass = 15;

struct AirspaceElement {
  int m_kind = AS_ELEMENT_POINT;
  double m_latitude = 0;   // the point, or the centre of an arc or circle
  double m_longitude = 0;
  double m_radius1 = 0;    // circle radius; arc radius at its start
  double m_radius2 = 0;    // arc radius at its end
  BYTE m_clockwise = 1;    // arcs: 1 clockwise, 0 counter-clockwise
  double m_startLat = 0, m_startLon = 0;  // first point of an arc
  double m_endLat = 0, m_endLon = 0;      // last point of an arc
};

struct AirspaceRecord {
  int m_class = kAirspaceNoClass;
  CString m_name;
  int m_floorRef = AS_REF_NONE;
  double m_floor = 0;       // metres (GND, MSL) or the flight level number
  int m_ceilingRef = AS_REF_NONE;
  double m_ceiling = 0;
  BYTE m_output = 1;        // read by the recorder export; the import leaves it
  double m_south = 90;      // bounding box of the elements
  double m_north = -90;
  double m_west = 180;
  double m_east = -180;
  std::vector<AirspaceElement> m_elements;
};

// The airspaces of one import; owned by the caller.
struct CAirspaceSet {
  CString m_text;
  std::vector<AirspaceRecord> m_airspaces;
};

// Widens the airspace's bounding box to hold the element (the whole curve of an arc, the
// whole circle) and appends a copy of it.
void AddAirspaceElement(AirspaceRecord& airspace, const AirspaceElement& element);
