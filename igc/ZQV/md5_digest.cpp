#include "md5_digest.h"

#include "Sorvane/src/FileIO/MD5Digest.h"

std::string Md5Digest::HexDigest(const std::string& text) const {
  CMD5Digest md5;
  md5.Update(text.data(), text.size());
  return md5.FinalHex();
}

std::string Md5Digest::DigestLines(const std::vector<std::string>& lines) const {
  CMD5Digest md5;
  for (const std::string& line : lines) md5.Update(line.data(), line.size());
  return md5.FinalHex();
}
