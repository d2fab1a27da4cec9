// MD5 (RFC 1321) with the digest as 32 upper-case hexadecimal characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMD5Digest {
 public:
  CMD5Digest() { Init(); }
  virtual ~CMD5Digest() = default;

  void Init();
  void Update(const void* bytes, size_t length);
  // Pads and finishes; the context is zeroed afterwards.
  std::string FinalHex();
  std::string HexOfText(const char* text);
  // The digest of a whole file (a program path); empty when it cannot be opened or read.
  std::string HexOfFile(const std::string& path);

 private:
  void Transform(const uint8_t block[64]);
  uint32_t state_[4] = {};
  uint64_t bitCount_ = 0;
  uint8_t block_[64] = {};
  std::vector<uint8_t> readBuffer_;  // allocated on the first file digest
};
