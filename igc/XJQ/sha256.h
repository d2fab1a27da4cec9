// SHA-256 as FIPS 180-2 defines it. Each call returns 1 on success and 0 for a corrupt state.
#pragma once

#include <cstddef>
#include <cstdint>

struct sha256_state {
  uint32_t state[8];
  uint64_t length;  // bits hashed so far
  uint32_t curlen;  // bytes waiting in buf
  unsigned char buf[64];
};

int sha256_init(sha256_state* md);
int sha256_process(sha256_state* md, const unsigned char* in, size_t length);
int sha256_done(sha256_state* md, unsigned char digest[32]);
