// The flight's date as the fix store keeps it: a 32-bit time_t of the device's local
// clock (a local date and time read back with the same local rules).
#pragma once
#include <cstdint>

int32_t DeviceClockTime();
// Local date of a flight date value; month 1..12, full year.
void FlightDateParts(int32_t flightDate, int& day, int& month, int& year);
// The local midnight of a date, as the sentence parsers set it from the GPS date.
int32_t FlightDateFrom(int day, int month, int year);
