#include "Sorvane/src/FileIO/MD5Digest.h"

#include <cstdio>
#include <cstring>

#include "base/codepage.h"
#include "mfc/file.h"

namespace {

constexpr size_t kFileChunk = 1000000;

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

void CMD5Digest::Init() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  bitCount_ = 0;
  std::memset(block_, 0, sizeof block_);
}

void CMD5Digest::Transform(const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = block[i * 4] | (block[i * 4 + 1] << 8) | (block[i * 4 + 2] << 16) | (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) f = (b & c) | (~b & d), g = i;
    else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
    else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
    else f = c ^ (b | ~d), g = (7 * i) % 16;
    uint32_t t = d;
    d = c;
    c = b;
    b = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
    a = t;
  }
  state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
}

void CMD5Digest::Update(const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  size_t used = static_cast<size_t>((bitCount_ / 8) % 64);
  bitCount_ += static_cast<uint64_t>(length) * 8;
  while (length > 0) {
    size_t take = std::min(length, 64 - used);
    std::memcpy(block_ + used, p, take);
    used += take, p += take, length -= take;
    if (used == 64) {
      Transform(block_);
      used = 0;
    }
  }
}

std::string CMD5Digest::FinalHex() {
  uint64_t bits = bitCount_;
  uint8_t pad[72] = {0x80};
  size_t used = static_cast<size_t>((bits / 8) % 64);
  size_t padLen = used < 56 ? 56 - used : 120 - used;
  Update(pad, padLen);
  uint8_t len[8];
  for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (8 * i));
  Update(len, 8);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + i * 2, 3, "%02X", static_cast<unsigned>((state_[i / 4] >> (8 * (i % 4))) & 0xFF));
  std::memset(state_, 0, sizeof state_);
  std::memset(block_, 0, sizeof block_);
  bitCount_ = 0;
  return std::string(hex, 32);
}

std::string CMD5Digest::HexOfText(const char* text) {
  Init();
  if (text) Update(text, std::strlen(text));
  return FinalHex();
}

std::string CMD5Digest::HexOfFile(const std::string& path) {
  CFile file;
  if (!file.Open(platform::AnsiToWide(path).c_str(), CFile::modeRead | CFile::shareDenyNone)) return std::string();
  if (readBuffer_.empty()) readBuffer_.resize(kFileChunk);
  Init();
  try {
    for (;;) {
      UINT got = file.Read(readBuffer_.data(), static_cast<UINT>(readBuffer_.size()));
      if (got == 0) break;
      Update(readBuffer_.data(), got);
    }
  } catch (const CFileException&) {
    return std::string();
  }
  return FinalHex();
}
