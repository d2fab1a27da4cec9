#pragma once
// Bounding boxes of airspaces, in coordinates and in map units. In the coordinate box a
// bound of exactly 0 counts as not yet set, so an extreme that really is 0 (the equator,
// the prime meridian) is taken over by the next point; the glide computer's data has always
// been made this way. The map box keeps an explicit unset state instead: 0 there is the home
// point's own axis, which airspaces round home cross all the time.
#include "lat_long.h"
#include "map_projection.h"

#include <iosfwd>

struct LatLongBox {
  NavLatLongPoint lowerLeft;
  NavLatLongPoint upperRight;

  void Extend(const NavLatLongPoint& p);
  // Extends by a point given in 64 bits, held within the 32-bit range first.
  void Extend(int64_t latitude, int64_t longitude);
  void Print(std::ostream& out) const;  // "lowerLeft = <point>, upperRight = <point>"
};

struct MapBox {
  MapXYpoint lowerLeft;
  MapXYpoint upperRight;
  bool set = false;  // false until the first point is in the box

  void Set(const MapXYpoint& p) {
    lowerLeft = upperRight = p;
    set = true;
  }
  // The first point sets the box; later ones widen it where they lie outside.
  void Extend(const MapXYpoint& p);
};
