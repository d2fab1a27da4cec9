#include "igc/XJQ/sha256.h"

#include <cstring>

namespace {

const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

uint32_t Ror(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void sha256_compress_block(sha256_state* md, const unsigned char* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
           uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Ror(w[i - 15], 7) ^ Ror(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Ror(w[i - 2], 17) ^ Ror(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = md->state[0], b = md->state[1], c = md->state[2], d = md->state[3];
  uint32_t e = md->state[4], f = md->state[5], g = md->state[6], h = md->state[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = h + (Ror(e, 6) ^ Ror(e, 11) ^ Ror(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
    uint32_t t2 = (Ror(a, 2) ^ Ror(a, 13) ^ Ror(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
  }
  md->state[0] += a, md->state[1] += b, md->state[2] += c, md->state[3] += d;
  md->state[4] += e, md->state[5] += f, md->state[6] += g, md->state[7] += h;
}

}  // namespace

int sha256_init(sha256_state* md) {
  if (!md) return 0;
  static const uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::memcpy(md->state, kStart, sizeof kStart);
  md->length = 0;
  md->curlen = 0;
  return 1;
}

int sha256_process(sha256_state* md, const unsigned char* in, size_t length) {
  if (!md || md->curlen >= sizeof md->buf || (length && !in)) return 0;
  while (length > 0) {
    size_t take = sizeof md->buf - md->curlen;
    if (take > length) take = length;
    std::memcpy(md->buf + md->curlen, in, take);
    md->curlen += uint32_t(take);
    in += take;
    length -= take;
    if (md->curlen == sizeof md->buf) {
      sha256_compress_block(md, md->buf);
      md->length += 512;
      md->curlen = 0;
    }
  }
  return 1;
}

int sha256_done(sha256_state* md, unsigned char digest[32]) {
  if (!md || md->curlen >= sizeof md->buf || !digest) return 0;
  md->length += uint64_t(md->curlen) * 8;
  md->buf[md->curlen++] = 0x80;
  if (md->curlen > 56) {
    std::memset(md->buf + md->curlen, 0, sizeof md->buf - md->curlen);
    sha256_compress_block(md, md->buf);
    md->curlen = 0;
  }
  std::memset(md->buf + md->curlen, 0, 56 - md->curlen);
  for (int i = 0; i < 8; ++i) md->buf[56 + i] = (unsigned char)(md->length >> (56 - 8 * i));
  sha256_compress_block(md, md->buf);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = (unsigned char)(md->state[i] >> (24 - 8 * j));
  return 1;
}
