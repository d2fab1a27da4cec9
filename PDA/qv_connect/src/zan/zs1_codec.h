// What every ZS1 exchange is written in: the 43-character alphabet of its names and the
// CRC-16 of its frames (polynomial 0x1021, start 0xFFFF, not reflected, complemented at the
// end; check value 0xD64E over "123456789"), sent most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

// The blank, 'A'..'Z', '-', '/', ':', '#', '.', '0'..'9' and '*', in the order of their codes.
inline constexpr char ZS1Alphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ-/:#.0123456789*";

// The code of a character (upper case expected); 42 ('*') for one outside the alphabet.
uint8_t ZS1CharCode(char c);
// The character of a code; the blank for a code outside 1..42.
char ZS1CodeChar(uint8_t code);

// The table-driven CRC update of one byte (without the final complement).
uint16_t ZS1Crc16Update(uint16_t crc, uint8_t byte);
// The complete CRC of a frame: start 0xFFFF, complemented at the end.
uint16_t ZS1Crc16(const uint8_t* data, size_t size);
