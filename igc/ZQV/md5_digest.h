// MD5 (RFC 1321) as 32 upper-case hexadecimal digits: of a text, and of a list of lines
// joined without any separator (the form the recorder and the signature digest).
#pragma once

#include <string>
#include <vector>

class Md5Digest {
 public:
  virtual ~Md5Digest() = default;
  std::string HexDigest(const std::string& text) const;
  std::string DigestLines(const std::vector<std::string>& lines) const;
};
