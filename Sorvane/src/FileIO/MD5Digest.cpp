#include "Sorvane/src/FileIO/MD5Digest.h"

#include <cstdio>
#include <cstring>

#include "base/codepage.h"
#include "base/md5_block.h"
#include "mfc/file.h"

namespace {

constexpr size_t kFileChunk = 1000000;

}  // namespace

void CMD5Digest::Init() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  bitCount_ = 0;
  std::memset(block_, 0, sizeof block_);
}

void CMD5Digest::Transform(const uint8_t block[64]) { Md5Block(state_, block); }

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
