#include "igc_security.h"

#include "pocket/core/line_file.h"
#include "pocket/core/md5.h"

std::vector<std::string> ComputeIgcDigestsOf(const std::string& bytes) {
  std::vector<std::string> digests;
  CMd5 md5;
  md5.Init();
  int count = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    // One read: up to and including a LF, at most 511 bytes.
    size_t end = pos;
    while (end < bytes.size() && end - pos < size_t(kIgcMaxLineRead)) {
      if (bytes[end++] == '\n') break;
    }
    size_t length = end - pos;
    while (length > 0 && (bytes[pos + length - 1] == '\n' || bytes[pos + length - 1] == '\r')) --length;
    const char first = bytes[pos];
    if (length > 0 && first != 'L' && first != 'G') {
      md5.Update(reinterpret_cast<const BYTE*>(bytes.data() + pos), unsigned(length));
      if (++count == kIgcLinesPerDigest) {
        digests.emplace_back(md5.FinalHex());
        md5.Init();
        count = 0;
      }
    }
    pos = end;
  }
  if (count > 0) digests.emplace_back(md5.FinalHex());
  return digests;
}

BOOL ComputeIgcDigests(const CString& path, std::vector<std::string>& digests) {
  CFileNoThrow file;
  if (file.OpenNT(path, kModeRead | kShareDenyNone) != 1) return FALSE;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const int got = file.ReadNT(buffer, sizeof buffer);
    if (got < 0) return FALSE;
    if (got == 0) break;
    bytes.append(buffer, size_t(got));
  }
  digests = ComputeIgcDigestsOf(bytes);
  return TRUE;
}
