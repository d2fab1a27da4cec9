/*
 * Maps turnpoint type codes to fixed display names through two tables, one for landmarks numbered
 * from 1 and one for landing sites numbered in steps of 256.
 */
#include "data_texts.h"

namespace qvdata {

const wchar_t* TurnpointTypeName(int type) {
  static const wchar_t* const kLandmarks[] = {
      L"Turnpoint", L"Bridge", L"Castle",        L"Church",    L"Damm",  L"Highway exit", L"Highway cross", L"Obstacle",
      L"Crossing",  L"Summit", L"Radar station", L"Monastary", L"Tower", L"Pass",         L"Railway station"};
  static const wchar_t* const kSites[] = {L"Airport", L"Airport (mil)", L"Airfield", L"Airport",
                                          L"Airfield (closed)", L"Heliport", L"Glider site",
                                          L"Ultra light field", L"Parachuting site", L"Balloon site",
                                          L"Outlanding field"};
  if (type >= 1 && type <= 15) return kLandmarks[type - 1];
  // Code 1536 is 6 times 256 and picks entry 5, "Heliport"; 300 is no multiple and gets the empty
  // text.
  if (type >= 256 && type <= 2816 && type % 256 == 0) return kSites[type / 256 - 1];
  return L"";
}

}  // namespace qvdata
