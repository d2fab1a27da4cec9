// The demo flight as a recorded GPS receive stream: for every second of the flight a
// GPRMC and a GPGGA sentence with valid checksums, CR LF line ends. Placed as "\NMEA.txt"
// in a device folder, the glide computer plays it instead of reading a serial port.
#pragma once

#include <string>

namespace demo {

// The flight of DemoFlightIgc(), one second apart; the odd seconds between its B records
// lie halfway between their neighbours. Speed and track are those of the second's leg.
std::string DemoFlightNmea();

// One second of a GPS receiver's output: GPRMC (time, status A, position in decimal
// degrees north and east, speed in knots, true track in degrees, date ddmmyy) and GPGGA
// (fix quality 1, 8 satellites, HDOP 1.0, altitude in m).
std::string GpsSecond(int secondOfDay, double lat, double lon, double knots, double track, double altitude,
                      const std::string& date);

// "$" + body + "*HH" + CR LF, HH the upper-case hexadecimal exclusive-or of the body.
std::string NmeaSentence(const std::string& body);

}  // namespace demo
