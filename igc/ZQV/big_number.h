// Unsigned multi-precision numbers of a fixed digit count, just enough for one signature
// check: hexadecimal in and out, modular multiplication and exponentiation. Digits are 16
// bits wide, least significant first, so every sum of two digits fits in 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BigNumber {
 public:
  using Digits = std::vector<uint16_t>;

  // bits / 16 + 1 digits (a 512-bit number has 33); 65 without a size.
  explicit BigNumber(unsigned bits = 1024);
  virtual ~BigNumber() = default;

  size_t Size() const { return n_; }
  Digits Zero() const { return Digits(n_, 0); }
  // Both cases of hex digits; other characters count as 0. Bits past the top are lost.
  void FromHex(Digits& out, const std::string& text) const;
  // Exactly 4 x n upper-case digits, leading zeros kept.
  std::string ToHex(const Digits& digits) const;
  // x = x * y mod m on the k lowest digits; x and y below m.
  void ModMult(Digits& x, const Digits& y, const Digits& m, size_t k) const;
  // base = base ^ exponent mod m.
  void ModExp(Digits& base, const Digits& exponent, const Digits& m) const;
  std::string ModExpHex(const std::string& base, const std::string& exponent, const std::string& modulus) const;

 private:
  size_t n_;
};
