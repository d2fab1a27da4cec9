/*
 * Translates characters to alphabet positions and back, and computes the frame CRC a byte at a
 * time from a table of 256 precomputed remainders.
 */
#include "PDA/qv_connect/src/zan/zs1_codec.h"

#include <array>

namespace {

std::array<uint16_t, 256> BuildCrcTable() {
  std::array<uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    table[static_cast<size_t>(i)] = crc;
  }
  return table;
}

// Filled during static initialisation, so another file's static initialiser must not compute a
// CRC.
const std::array<uint16_t, 256> kCrcTable = BuildCrcTable();

}  // namespace

uint8_t ZS1CharCode(char c) {
  for (uint8_t i = 0; i < 43; ++i)
    if (ZS1Alphabet[i] == c) return i;
  return 42;
}

char ZS1CodeChar(uint8_t code) { return code >= 1 && code <= 42 ? ZS1Alphabet[code] : ' '; }

// The CRC's high byte, mixed with the input byte, picks the table entry; the low byte moves up.
uint16_t ZS1Crc16Update(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>(kCrcTable[(byte ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
}

uint16_t ZS1Crc16(const uint8_t* data, size_t size) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < size; ++i) crc = ZS1Crc16Update(crc, data[i]);
  return static_cast<uint16_t>(crc ^ 0xFFFF);
}
