#include "Sorvane/src/FileIO/StringTokenizer.h"

namespace {
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

CStringTokenizer::CStringTokenizer(const std::string& text, const std::string& separator)
    : separator_(separator) {
  SetText(text);
}

void CStringTokenizer::SetText(const std::string& text) {
  text_ = rest_ = text;
  found_ = lastLeft_ = false;
}

bool CStringTokenizer::HasMoreTokens() const {
  return lastLeft_ || (!separator_.empty() && rest_.find(separator_) != std::string::npos);
}

std::string CStringTokenizer::NextToken() {
  if (lastLeft_) {
    lastLeft_ = false;
    std::string last = Trim(rest_);
    rest_.clear();
    return last;
  }
  size_t at = separator_.empty() ? std::string::npos : rest_.find(separator_);
  if (at == std::string::npos) return std::string();
  std::string token = rest_.substr(0, at);
  rest_ = rest_.substr(at + separator_.size());
  found_ = true;
  if (rest_.find(separator_) == std::string::npos) lastLeft_ = true;
  return Trim(token);
}
