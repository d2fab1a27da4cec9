// SHA-256 against the FIPS 180-2 examples, the big-number power against values computed
// with Python's pow, and the base-36 digits of the serial numbers.
#include <gtest/gtest.h>

#include <string>

#include "igc/XJQ/base36.h"
#include "igc/XJQ/big_number.h"
#include "igc/XJQ/sha256.h"

namespace {

std::string Hex(const unsigned char* bytes, int count) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < count; ++i) text += {kHex[bytes[i] >> 4], kHex[bytes[i] & 15]};
  return text;
}

std::string Sha256Of(const std::string& data, size_t piece) {
  sha256_state md;
  EXPECT_EQ(sha256_init(&md), 1);
  for (size_t at = 0; at < data.size(); at += piece)
    EXPECT_EQ(sha256_process(&md, reinterpret_cast<const unsigned char*>(data.data()) + at,
                             std::min(piece, data.size() - at)), 1);
  unsigned char digest[32];
  EXPECT_EQ(sha256_done(&md, digest), 1);
  return Hex(digest, 32);
}

TEST(Sha256, MatchesTheFipsExamplesWhateverThePieces) {
  struct Case {
    std::string data, digest;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t(1), size_t(55), size_t(64), size_t(1000)})
      EXPECT_EQ(Sha256Of(c.data, piece), c.digest) << c.data.size() << " bytes in pieces of " << piece;
}

TEST(Sha256, RefusesACorruptState) {
  sha256_state md;
  sha256_init(&md);
  md.curlen = 64;
  unsigned char digest[32];
  EXPECT_EQ(sha256_process(&md, digest, 1), 0);
  EXPECT_EQ(sha256_done(&md, digest), 0);
}

// A number from its hex text, least significant digit first.
void FromHex(const std::string& hex, BigDigit out[8]) {
  BigZero(out, 8);
  for (char c : hex) {
    int v = c <= '9' ? c - '0' : c - 'a' + 10;
    BigDigit carry = BigShiftLeft(out, out, 4, 8);
    EXPECT_EQ(carry, 0u);
    out[0] |= BigDigit(v);
  }
}

TEST(BigNumber, PowerModuloMatchesPython) {
  struct Case {
    const char *base, *exponent, *modulus, *result;
  } cases[] = {
      {"0123456789abcdeffedcba98765432100f1e2d3c4b5a69788796a5b4c3d2e1f0", "10001",
       "cbe4dc5b1e50fff3f41bd7995ae2136e4426cec4497d4fbdd5d2fba935f821c1",
       "6d0db0be3bbcc40357782aba2efab5af4a62990ee141680f08bd3739b19f61ef"},
      {"deadbeefcafebabe0000000100000002ffffffffffffffff8000000000000001", "fedcba9876543210",
       "ffffffff00000001000000000000000000000000ffffffffffffffffffffffff",
       "89ec7669764b1e798fbc2930baf8f4b425b0ef40ed211d2818c789bb07ff9202"},
      {"3", "ffffffffffffffffffffffffffffffff",
       "100000000000000000000000000000000000000000000000000000007",
       "387960935e31770735b8a2b1ab872ff6df0ce82a4b40d07dd5f05029"},
      // One-digit and two-digit moduli take the short division paths.
      {"0123456789abcdeffedcba98765432100f1e2d3c4b5a69788796a5b4c3d2e1f0", "10001", "fffffffb",
       "c768f903"},
      {"0123456789abcdeffedcba98765432100f1e2d3c4b5a69788796a5b4c3d2e1f0", "10001",
       "1000000000000000f", "d3c75a8caa6b52db"},
  };
  for (const Case& c : cases) {
    BigDigit base[8], exponent[8], modulus[8], expected[8], result[8];
    FromHex(c.base, base);
    FromHex(c.exponent, exponent);
    FromHex(c.modulus, modulus);
    FromHex(c.result, expected);
    BigModExp(result, base, exponent, modulus, 8);
    EXPECT_EQ(BigCompare(result, expected, 8), 0) << c.modulus;
  }
}

TEST(BigNumber, DivisionGivesQuotientAndRemainder) {
  // (2^255 + 12345) / (2^130 + 3): checked by multiplying back.
  BigDigit a[8] = {12345, 0, 0, 0, 0, 0, 0, 0x80000000u}, b[8] = {3, 0, 0, 0, 4, 0, 0, 0};
  BigDigit q[8], r[8], product[16], sum[8];
  BigDivide(q, r, a, 8, b, 8);
  EXPECT_LT(BigCompare(r, b, 8), 0);
  BigMultiply(product, q, b, 8);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(product[i], 0u);
  EXPECT_EQ(BigAdd(sum, product, r, 8), 0u);
  EXPECT_EQ(BigCompare(sum, a, 8), 0);
}

TEST(Base36, DigitsBothWaysAndTheirFaults) {
  EXPECT_EQ(base36Decode("1TK", 3), 1 * 1296 + 29 * 36 + 20);
  EXPECT_EQ(base36Decode("ZZZ", 3), 46655);
  char text[4];
  base36Encode(46655, text, 3);
  EXPECT_STREQ(text, "ZZZ");
  base36Encode(37, text, 3);
  EXPECT_STREQ(text, "011");
  try {
    base36DecodeChar('a');
    FAIL();
  } catch (const tString& reason) {
    EXPECT_STREQ(reason.Chars(), "Invalid character in base 36 number: 'a'");
  }
  try {
    base36EncodeChar(36);
    FAIL();
  } catch (const tString& reason) {
    EXPECT_STREQ(reason.Chars(), "base36EncodeChar: number out of range: 36");
  }
}

TEST(CharDisplayText, ShowsControlsByName) {
  EXPECT_STREQ(CharDisplayText('x').Chars(), "x");
  EXPECT_STREQ(CharDisplayText('\r').Chars(), "<CR>");
  EXPECT_STREQ(CharDisplayText('\n').Chars(), "<LF>");
  EXPECT_STREQ(CharDisplayText('\t').Chars(), "<09>");
  EXPECT_STREQ(CharDisplayText(char(127)).Chars(), "<7F>");
  EXPECT_STREQ(CharDisplayText(char(0xB0)).Chars(), "\xB0");
}

}  // namespace
