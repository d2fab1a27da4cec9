#include "bounds.h"

#include <algorithm>
#include <ostream>

namespace {
template <typename T>
void ExtendLower(T& bound, T v) {
  if (bound == 0 || v < bound) bound = v;
}
template <typename T>
void ExtendUpper(T& bound, T v) {
  if (bound == 0 || v > bound) bound = v;
}
NAVLatLongT Clamp32(int64_t v) { return static_cast<NAVLatLongT>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void LatLongBox::Extend(const NavLatLongPoint& p) {
  ExtendLower(lowerLeft.latitude, p.latitude);
  ExtendLower(lowerLeft.longitude, p.longitude);
  ExtendUpper(upperRight.latitude, p.latitude);
  ExtendUpper(upperRight.longitude, p.longitude);
}

void LatLongBox::Extend(int64_t latitude, int64_t longitude) {
  Extend(NavLatLongPoint{Clamp32(latitude), Clamp32(longitude)});
}

void LatLongBox::Print(std::ostream& out) const {
  out << "lowerLeft = " << FormatPoint(lowerLeft) << ", upperRight = " << FormatPoint(upperRight);
}

void MapBox::Extend(const MapXYpoint& p) {
  if (!set) {
    Set(p);
    return;
  }
  lowerLeft.x = std::min(lowerLeft.x, p.x);
  lowerLeft.y = std::min(lowerLeft.y, p.y);
  upperRight.x = std::max(upperRight.x, p.x);
  upperRight.y = std::max(upperRight.y, p.y);
}
