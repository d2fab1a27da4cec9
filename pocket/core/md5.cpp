#include "md5.h"

#include <cstdio>
#include <cstring>

#include "base/md5_block.h"
#include "kernel/file_io.h"
#include "kernel/handle.h"


CMd5::~CMd5() { FreeBuffer(); }

void CMd5::FreeBuffer() {
  delete[] m_fileBuffer;
  m_fileBuffer = nullptr;
}

void CMd5::Init() {
  m_state[0] = 0x67452301;
  m_state[1] = 0xefcdab89;
  m_state[2] = 0x98badcfe;
  m_state[3] = 0x10325476;
  m_count[0] = m_count[1] = 0;
}

void CMd5::Transform(uint32_t state[4], const BYTE block[64]) { Md5Block(state, block); }

void CMd5::Update(const BYTE* bytes, unsigned length) {
  unsigned index = (m_count[0] >> 3) & 0x3F;
  const uint32_t bitsLow = length << 3;
  if ((m_count[0] += bitsLow) < bitsLow) ++m_count[1];
  m_count[1] += length >> 29;
  const unsigned partLen = 64 - index;
  unsigned i = 0;
  if (length >= partLen) {
    std::memcpy(&m_block[index], bytes, partLen);
    Transform(m_state, m_block);
    for (i = partLen; i + 63 < length; i += 64) Transform(m_state, &bytes[i]);
    index = 0;
  }
  if (length > i) std::memcpy(&m_block[index], &bytes[i], length - i);
}

void CMd5::Final(BYTE digest[16]) {
  BYTE bits[8];
  for (int i = 0; i < 8; ++i) bits[i] = BYTE(m_count[i / 4] >> (8 * (i % 4)));
  static const BYTE kPadding[64] = {0x80};
  const unsigned index = (m_count[0] >> 3) & 0x3F;
  const unsigned padLen = index < 56 ? 56 - index : 120 - index;
  Update(kPadding, padLen);
  Update(bits, 8);
  for (int i = 0; i < 16; ++i) digest[i] = BYTE(m_state[i / 4] >> (8 * (i % 4)));
  std::memset(m_state, 0, sizeof m_state);
  std::memset(m_count, 0, sizeof m_count);
  std::memset(m_block, 0, sizeof m_block);
}

const char* CMd5::FinalHex() {
  BYTE digest[16];
  Final(digest);
  for (int i = 0; i < 16; ++i) std::snprintf(m_hex + 2 * i, 3, "%02X", digest[i]);
  return m_hex;
}

const char* CMd5::DigestString(const char* text) {
  Init();
  Update(reinterpret_cast<const BYTE*>(text), unsigned(std::strlen(text)));
  return FinalHex();
}

CString CMd5::DigestFile(LPCTSTR path) {
  if (!m_fileBuffer) m_fileBuffer = new BYTE[kFileBufferSize];
  Init();
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CString();
  DWORD remaining = GetFileSize(file, nullptr);
  if (remaining == INVALID_FILE_SIZE) {
    CloseHandle(file);
    return CString();
  }
  while (remaining > 0) {
    DWORD got = 0;
    if (!ReadFile(file, m_fileBuffer, kFileBufferSize, &got, nullptr)) {
      CloseHandle(file);
      return CString();
    }
    if (got == 0) break;
    Update(m_fileBuffer, got);
    remaining -= got < remaining ? got : remaining;
  }
  CloseHandle(file);
  return CString(FinalHex());
}
