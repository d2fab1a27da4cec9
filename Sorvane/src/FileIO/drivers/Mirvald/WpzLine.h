// One turnpoint line of a WPZ text file:
//   name (12, blank padded) ' ' DDMMSS{N|S} ' ' DDDMMSS{E|W} ' ' elevation (%04d m) ' ' remark ' '
// The remark is the comment (9 characters, padded and cut); a landable point puts its
// frequency text (118 to 136 MHz), or "2" (outlanding field) / "1" (other landable), in front
// of it. One blank separates the two where the comment's first character would otherwise be
// read as part of the mark, and goes before a turnpoint's comment that would read as a mark.
#pragma once

#include <string>

#include "Sorvane/src/FileIO/FlightObjects.h"

// The line without its line end.
std::string FormatWpzLine(const CTpObject& tp);
// Reads a non-empty line into the turnpoint: name, position, elevation, kind (turnpoint,
// airfield or outlanding field), frequency and comment; throws FIO_Error -2 with the given
// row on a line of the wrong length, a bad latitude, longitude or altitude. Fields the line
// does not carry (code, index and the like) are left as they were.
void ParseWpzLine(const std::string& line, int row, CTpObject& tp);
