// A made-up flight over the demo area, as an IGC file for the glide computer's replay:
// aerotow from the airfield, three thermals that drift with a steady wind, glides between
// them, a final glide back, a circuit and the landing. The wind is the same at all heights,
// so the wind found from circling must come out as kWindFromDeg / kWindKmh.
#pragma once

#include <string>

namespace demo {

inline constexpr double kWindFromDeg = 270.0;  // the direction the wind blows from
inline constexpr double kWindKmh = 20.0;
inline constexpr double kAirfieldLat = 47.80;  // decimal degrees
inline constexpr double kAirfieldLon = 11.25;

// The whole file: A and H records, an L record that names the wind, then one B record
// every two seconds from 10:00:00 UTC, CR LF line ends.
std::string DemoFlightIgc();

}  // namespace demo
