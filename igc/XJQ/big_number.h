// Multi-precision arithmetic on little-endian arrays of 32-bit digits with an explicit digit
// count, enough for the 256-bit RSA public operation of the signature check.
#pragma once

#include <cstdint>

using BigDigit = uint32_t;
constexpr int kMaxBigDigits = 16;  // products of two 8-digit numbers

void BigZero(BigDigit* a, int digits);
void BigAssign(BigDigit* a, const BigDigit* b, int digits);
void BigAssignDigit(BigDigit* a, BigDigit value, int digits);
bool BigIsZero(const BigDigit* a, int digits);
// -1, 0 or 1 as a is below, equal to or above b.
int BigCompare(const BigDigit* a, const BigDigit* b, int digits);
// Number of digits up to the most significant non-zero one.
int BigSignificantDigits(const BigDigit* a, int digits);
// a = b + c; returns the carry.
BigDigit BigAdd(BigDigit* a, const BigDigit* b, const BigDigit* c, int digits);
// a = b shifted by bits (below 32); returns the bits shifted out.
BigDigit BigShiftLeft(BigDigit* a, const BigDigit* b, int bits, int digits);
BigDigit BigShiftRight(BigDigit* a, const BigDigit* b, int bits, int digits);
// a (2 x digits) = b x c.
void BigMultiply(BigDigit* a, const BigDigit* b, const BigDigit* c, int digits);
// quotient (dividendDigits) and remainder (divisorDigits) of dividend / divisor; the divisor
// must not be zero.
void BigDivide(BigDigit* quotient, BigDigit* remainder, const BigDigit* dividend,
               int dividendDigits, const BigDigit* divisor, int divisorDigits);
// a (digits) = b (bDigits) mod c (digits).
void BigMod(BigDigit* a, const BigDigit* b, int bDigits, const BigDigit* c, int digits);
// a = b x c mod d.
void BigModMult(BigDigit* a, const BigDigit* b, const BigDigit* c, const BigDigit* d, int digits);
// result = base ^ exponent mod modulus, left-to-right square and multiply.
void BigModExp(BigDigit* result, const BigDigit* base, const BigDigit* exponent,
               const BigDigit* modulus, int digits);
