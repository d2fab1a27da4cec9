// The best-glides list apart from its list control: the rows of the reachable airfields and
// landing fields with their texts, and the two sort orders.
#pragma once
#include <vector>

#include "base/cstring.h"

class CPolar;
class CWaypoint;

struct BestGlideUnits {
  double altitude = 1, arrival = 1, distance = 1;
};

struct BestGlideRow {
  int entry = -1;     // number of the reachable entry
  int waypoint = -1;  // index in the waypoint store
  int kind = 0;       // icon
  float arrival = 0;  // above the safety altitude, arrival unit
  CString texts[6];   // the six columns
};

// The direction mark of a course correction in radians (positive: the field lies right):
// "<", ">" or "||" when it is straight ahead in whole degrees.
CString CorrectionText(float correction, const CString& name);

// Rows for the position and the reference course (radians), in reachable-entry order.
std::vector<BestGlideRow> BuildBestGlideRows(const CPolar& polar, const CWaypoint& store, float lat, float lon,
                                             float referenceCourse, int lowestArrival, const BestGlideUnits& units);

// Key 0: column 0 case-insensitive ascending; key 1: arrival descending. Ties keep the
// reachable-entry order. Any other key is set to 0 and nothing is sorted.
void SortBestGlideRows(std::vector<BestGlideRow>& rows, int& key);

// The sort key kept between openings; "Sort" toggles it.
extern int igBestGlideSort;
inline void ToggleBestGlideSort() { igBestGlideSort = igBestGlideSort <= 0 ? 1 : 0; }
