// Splits one text at a separator text; tokens are trimmed of white space at both ends, and
// past the last token the tokenizer answers empty texts.
#pragma once

#include <string>

class CStringTokenizer {
 public:
  explicit CStringTokenizer(const std::string& text, const std::string& separator = " ");
  virtual ~CStringTokenizer() = default;

  virtual std::string NextToken();
  virtual bool HasMoreTokens() const;
  void SetText(const std::string& text);

 private:
  std::string text_;
  std::string rest_;
  std::string separator_;
  bool found_ = false;
  bool lastLeft_ = false;
};
