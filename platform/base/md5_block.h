// The MD5 block function (RFC 1321): one 64-byte block folded into the four state words.
// The digest classes of the programs keep their own buffering and padding around it.
#pragma once
#include <cstdint>

void Md5Block(uint32_t state[4], const uint8_t block[64]);
