#include "igc/XJQ/big_number.h"

#include <cstring>

namespace {

// Overwrites a temporary with zeros so that no intermediate value stays in memory.
void Wipe(BigDigit* a, int digits) {
  volatile BigDigit* p = a;
  for (int i = 0; i < digits; ++i) p[i] = 0;
}

// a = b - c x digit over digits; returns the borrow digit.
uint64_t SubtractProduct(BigDigit* a, const BigDigit* c, BigDigit digit, int digits) {
  uint64_t borrow = 0, carry = 0;
  for (int i = 0; i < digits; ++i) {
    uint64_t product = uint64_t(c[i]) * digit + carry;
    carry = product >> 32;
    uint64_t low = product & 0xFFFFFFFFu;
    uint64_t before = a[i];
    uint64_t after = before - low - borrow;
    a[i] = BigDigit(after);
    borrow = (before < low + borrow) ? 1 : 0;
  }
  return carry + borrow;
}

}  // namespace

void BigZero(BigDigit* a, int digits) {
  for (int i = 0; i < digits; ++i) a[i] = 0;
}

void BigAssign(BigDigit* a, const BigDigit* b, int digits) {
  for (int i = 0; i < digits; ++i) a[i] = b[i];
}

void BigAssignDigit(BigDigit* a, BigDigit value, int digits) {
  BigZero(a, digits);
  if (digits > 0) a[0] = value;
}

bool BigIsZero(const BigDigit* a, int digits) { return BigSignificantDigits(a, digits) == 0; }

int BigCompare(const BigDigit* a, const BigDigit* b, int digits) {
  for (int i = digits - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

int BigSignificantDigits(const BigDigit* a, int digits) {
  while (digits > 0 && a[digits - 1] == 0) --digits;
  return digits;
}

BigDigit BigAdd(BigDigit* a, const BigDigit* b, const BigDigit* c, int digits) {
  uint64_t carry = 0;
  for (int i = 0; i < digits; ++i) {
    uint64_t sum = uint64_t(b[i]) + c[i] + carry;
    a[i] = BigDigit(sum);
    carry = sum >> 32;
  }
  return BigDigit(carry);
}

BigDigit BigShiftLeft(BigDigit* a, const BigDigit* b, int bits, int digits) {
  if (bits == 0) {
    BigAssign(a, b, digits);
    return 0;
  }
  BigDigit carry = 0;
  for (int i = 0; i < digits; ++i) {
    BigDigit d = b[i];
    a[i] = (d << bits) | carry;
    carry = d >> (32 - bits);
  }
  return carry;
}

BigDigit BigShiftRight(BigDigit* a, const BigDigit* b, int bits, int digits) {
  if (bits == 0) {
    BigAssign(a, b, digits);
    return 0;
  }
  BigDigit carry = 0;
  for (int i = digits - 1; i >= 0; --i) {
    BigDigit d = b[i];
    a[i] = (d >> bits) | carry;
    carry = d << (32 - bits);
  }
  return carry;
}

void BigMultiply(BigDigit* a, const BigDigit* b, const BigDigit* c, int digits) {
  BigDigit t[2 * kMaxBigDigits] = {};
  for (int i = 0; i < digits; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < digits; ++j) {
      uint64_t v = uint64_t(b[i]) * c[j] + t[i + j] + carry;
      t[i + j] = BigDigit(v);
      carry = v >> 32;
    }
    t[i + digits] = BigDigit(carry);
  }
  BigAssign(a, t, 2 * digits);
  Wipe(t, 2 * kMaxBigDigits);
}

void BigDivide(BigDigit* quotient, BigDigit* remainder, const BigDigit* dividend,
               int dividendDigits, const BigDigit* divisor, int divisorDigits) {
  int dd = BigSignificantDigits(divisor, divisorDigits);
  if (dd == 0) return;  // division by zero: callers never pass a zero modulus
  // Normalise: the divisor's top bit set.
  int shift = 0;
  for (BigDigit top = divisor[dd - 1]; !(top & 0x80000000u); top <<= 1) ++shift;
  BigDigit u[2 * kMaxBigDigits + 1] = {}, v[kMaxBigDigits] = {}, q[2 * kMaxBigDigits] = {};
  u[dividendDigits] = BigShiftLeft(u, dividend, shift, dividendDigits);
  BigShiftLeft(v, divisor, shift, dd);
  int un = BigSignificantDigits(u, dividendDigits + 1);
  if (dd == 1) {
    // Single-digit path.
    uint64_t rest = 0;
    for (int i = un - 1; i >= 0; --i) {
      uint64_t cur = (rest << 32) | u[i];
      q[i] = BigDigit(cur / v[0]);
      rest = cur % v[0];
    }
    BigZero(u, dividendDigits + 1);
    u[0] = BigDigit(rest);
  } else {
    for (int j = un - dd; j >= 0; --j) {
      // Estimate the quotient digit from the top two digits; correct by at most two steps.
      uint64_t top = (uint64_t(u[j + dd]) << 32) | u[j + dd - 1];
      uint64_t qhat = top / v[dd - 1], rhat = top % v[dd - 1];
      while (qhat > 0xFFFFFFFFu ||
             qhat * v[dd - 2] > ((rhat << 32) | u[j + dd - 2])) {
        --qhat;
        rhat += v[dd - 1];
        if (rhat > 0xFFFFFFFFu) break;
      }
      uint64_t borrow = SubtractProduct(u + j, v, BigDigit(qhat), dd);
      uint64_t topAfter = uint64_t(u[j + dd]) - borrow;
      u[j + dd] = BigDigit(topAfter);
      if (topAfter >> 63) {  // went below zero: add the divisor back once
        --qhat;
        u[j + dd] += BigAdd(u + j, u + j, v, dd);
      }
      q[j] = BigDigit(qhat);
    }
  }
  if (quotient) BigAssign(quotient, q, dividendDigits);
  if (remainder) {
    BigZero(remainder, divisorDigits);
    BigShiftRight(remainder, u, shift, dd);
  }
  Wipe(u, 2 * kMaxBigDigits + 1);
  Wipe(v, kMaxBigDigits);
  Wipe(q, 2 * kMaxBigDigits);
}

void BigMod(BigDigit* a, const BigDigit* b, int bDigits, const BigDigit* c, int digits) {
  BigDivide(nullptr, a, b, bDigits, c, digits);
}

void BigModMult(BigDigit* a, const BigDigit* b, const BigDigit* c, const BigDigit* d, int digits) {
  BigDigit t[2 * kMaxBigDigits];
  BigMultiply(t, b, c, digits);
  BigMod(a, t, 2 * digits, d, digits);
  Wipe(t, 2 * kMaxBigDigits);
}

void BigModExp(BigDigit* result, const BigDigit* base, const BigDigit* exponent,
               const BigDigit* modulus, int digits) {
  BigDigit b[kMaxBigDigits], t[kMaxBigDigits];
  BigMod(b, base, digits, modulus, digits);
  int top = BigSignificantDigits(exponent, digits);
  if (top == 0) {
    BigAssignDigit(t, 1, digits);
    BigMod(result, t, digits, modulus, digits);
    return;
  }
  int bit = 31;
  while (!(exponent[top - 1] >> bit & 1)) --bit;
  BigAssign(t, b, digits);  // the base at the exponent's highest set bit
  for (int i = top - 1; i >= 0; --i) {
    for (int k = (i == top - 1 ? bit - 1 : 31); k >= 0; --k) {
      BigModMult(t, t, t, modulus, digits);
      if (exponent[i] >> k & 1) BigModMult(t, t, b, modulus, digits);
    }
  }
  BigAssign(result, t, digits);
  Wipe(b, kMaxBigDigits);
  Wipe(t, kMaxBigDigits);
}
