// The tests' own RSA keys and a signer that writes the two G records of a Lumen Recorder
// file as the recorder would, with one of these keys.
#pragma once

#include <string>
#include <vector>

#include "igc/XJQ/lumen_validator.h"

struct TestKey {
  const char* serial;
  BigDigit modulus[8];  // most significant word first, as in the key table
  BigDigit privateExponent[8];
};
inline constexpr int kTestKeyCount = 3;
extern const TestKey kTestKeys[kTestKeyCount];

// The file text (CR LF line ends) of the given records followed by the two G records that
// sign them with the key. Records that the signature leaves out (HO, HP, foreign L) are
// written but not hashed.
std::string SignedLumenFile(const std::vector<std::string>& records, const TestKey& key);
