#include "big_number.h"

#include <cctype>

namespace {

using Digits = BigNumber::Digits;

int HighestBit(const Digits& d, size_t k) {
  for (size_t i = k; i-- > 0;)
    if (d[i])
      for (int b = 15; b >= 0; --b)
        if (d[i] >> b & 1) return static_cast<int>(i * 16) + b;
  return -1;
}

bool Bit(const Digits& d, int bit) { return d[static_cast<size_t>(bit / 16)] >> (bit % 16) & 1; }

bool NotBelow(const Digits& a, const Digits& b, size_t k) {
  for (size_t i = k; i-- > 0;)
    if (a[i] != b[i]) return a[i] > b[i];
  return true;
}

void Add(Digits& a, const Digits& b, size_t k) {
  uint32_t carry = 0;
  for (size_t i = 0; i < k; ++i) {
    uint32_t s = uint32_t{a[i]} + b[i] + carry;
    a[i] = static_cast<uint16_t>(s);
    carry = s >> 16;
  }
}

void Subtract(Digits& a, const Digits& b, size_t k) {
  uint32_t borrow = 0;
  for (size_t i = 0; i < k; ++i) {
    uint32_t d = uint32_t{a[i]} - b[i] - borrow;
    a[i] = static_cast<uint16_t>(d);
    borrow = (d >> 16) & 1;
  }
}

void ShiftLeft(Digits& a, size_t k) {
  uint16_t carry = 0;
  for (size_t i = 0; i < k; ++i) {
    uint16_t next = static_cast<uint16_t>(a[i] >> 15);
    a[i] = static_cast<uint16_t>(a[i] << 1 | carry);
    carry = next;
  }
}

}  // namespace

BigNumber::BigNumber(unsigned bits) : n_(bits / 16 + 1) {}

void BigNumber::FromHex(Digits& out, const std::string& text) const {
  out.assign(n_, 0);
  for (char raw : text) {
    int c = std::tolower(static_cast<unsigned char>(raw));
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
    for (int s = 0; s < 4; ++s) ShiftLeft(out, n_);
    out[0] = static_cast<uint16_t>(out[0] | v);
  }
}

std::string BigNumber::ToHex(const Digits& digits) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = n_; i-- > 0;)
    for (int s = 12; s >= 0; s -= 4) text += kHex[digits[i] >> s & 0xF];
  return text;
}

void BigNumber::ModMult(Digits& x, const Digits& y, const Digits& m, size_t k) const {
  int top = HighestBit(x, k);
  if (top < 0) {
    x.assign(n_, 0);
    return;
  }
  Digits acc = y;
  for (int bit = top - 1; bit >= 0; --bit) {
    ShiftLeft(acc, k);
    if (NotBelow(acc, m, k)) Subtract(acc, m, k);
    if (Bit(x, bit)) {
      Add(acc, y, k);
      if (NotBelow(acc, m, k)) Subtract(acc, m, k);
    }
  }
  x = acc;
}

void BigNumber::ModExp(Digits& base, const Digits& exponent, const Digits& m) const {
  size_t k = 0;
  for (size_t i = n_; i-- > 0;)
    if (m[i]) {
      k = i + 1;
      if (m[i] & 0x8000) ++k;
      break;
    }
  if (k > n_) k = n_;
  int top = HighestBit(exponent, n_);
  if (top < 0) {
    base.assign(n_, 0);
    base[0] = 1;
    return;
  }
  Digits result = base;
  for (int bit = top - 1; bit >= 0; --bit) {
    ModMult(result, result, m, k);
    if (Bit(exponent, bit)) ModMult(result, base, m, k);
  }
  base = result;
}

std::string BigNumber::ModExpHex(const std::string& base, const std::string& exponent,
                                 const std::string& modulus) const {
  Digits b;
  Digits e;
  Digits m;
  FromHex(b, base);
  FromHex(e, exponent);
  FromHex(m, modulus);
  ModExp(b, e, m);
  return ToHex(b);
}
