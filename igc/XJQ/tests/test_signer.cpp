/*
 * Hashes the signed records with SHA-256, raises the digest to the private exponent and appends
 * the result as two lines of 32 hex digits.
 */
#include <cstdio>

#include "test_keys.h"

std::string SignedLumenFile(const std::vector<std::string>& records, const TestKey& key) {
  sha256_state hash;
  sha256_init(&hash);
  std::string text;
  for (const std::string& record : records) {
    text += record + "\r\n";
    bool pilotHeader = record.size() > 1 && record[0] == 'H' && (record[1] == 'O' || record[1] == 'P');
    bool foreignL = record[0] == 'L' && record.compare(1, 3, "XJQ") != 0;
    if (pilotHeader || foreignL) continue;
    std::string line = record + "\r\n";
    sha256_process(&hash, reinterpret_cast<const unsigned char*>(line.data()), line.size());
  }
  unsigned char digest[32];
  sha256_done(&hash, digest);
  // This is the top byte of the number built below, so the value stays under 2^248.
  digest[31] = 0;
  BigDigit value[8] = {}, d[8], n[8], signature[8];
  for (int i = 0; i < 32; ++i) value[i / 4] |= BigDigit(digest[i]) << (8 * (i % 4));
  // The key stores its highest word first, while these arrays hold the lowest word first.
  for (int i = 0; i < 8; ++i) d[i] = key.privateExponent[7 - i], n[i] = key.modulus[7 - i];
  BigModExp(signature, value, d, n, 8);
  char g[40];
  std::snprintf(g, sizeof g, "G%08X%08X%08X%08X\r\n", signature[7], signature[6], signature[5], signature[4]);
  text += g;
  std::snprintf(g, sizeof g, "G%08X%08X%08X%08X\r\n", signature[3], signature[2], signature[1], signature[0]);
  text += g;
  return text;
}
