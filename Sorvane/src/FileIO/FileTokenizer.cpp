#include "Sorvane/src/FileIO/FileTokenizer.h"

#include <cctype>

#include "Sorvane/src/FileIO/FIOError.h"
#include "mfc/file.h"

CFileTokenizer::CFileTokenizer(CFile* file) : file_(file) { Reset(); }

bool CFileTokenizer::IsNumberChar(char c) const {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool CFileTokenizer::IsNameChar(char) const { return true; }

bool CFileTokenizer::IsReserved(char c) const { return c == '=' || c == '{' || c == '}'; }

void CFileTokenizer::Reset() {
  line_ = 1;
  type_ = TKN_NONE;
  pendingLine_ = false;
  savedPos_ = -1;
  bufferStart_ = file_ ? static_cast<long long>(file_->GetPosition()) : 0;
  count_ = pos_ = 0;
}

const char* CFileTokenizer::GetTypeName(int type) {
  switch (type) {
    case TKN_DIGIT: return "TKN_DIGIT";
    case TKN_RESERVED_TKN: return "TKN_RESERVED_TKN";
    case TKN_ALPHA: return "TKN_ALPHA";
    case TKN_TEXT: return "TKN_TEXT";
    case TKN_NONE: return "TKN_NONE";
    default: return "TKN_UNKOWN";
  }
}

bool CFileTokenizer::GetChar(char& c) {
  if (pos_ >= count_) {
    bufferStart_ += count_;
    count_ = static_cast<int>(file_->Read(buffer_, sizeof buffer_));
    pos_ = 0;
    if (count_ <= 0) {
      count_ = 0;
      return false;
    }
  }
  if (pendingLine_) {
    ++line_;
    pendingLine_ = false;
  }
  c = buffer_[pos_++];
  if (c == '\n') pendingLine_ = true;
  return true;
}

void CFileTokenizer::PutBack() {
  if (pos_ > 0) --pos_;
  pendingLine_ = false;
}

bool CFileTokenizer::ReadLine(std::string& text, int maximum, bool skipEmpty) {
  text.clear();
  char c;
  for (;;) {
    if (!GetChar(c)) return false;
    if (c == '\n') {
      if (skipEmpty) continue;
      return true;
    }
    if (c == '\r') {
      if (skipEmpty) continue;
      char next;
      if (!GetChar(next)) return false;
      if (next != '\n') PutBack();
      return true;
    }
    break;
  }
  for (;;) {
    if (c == '\n') return true;
    if (c == '\r') {
      char next;
      if (GetChar(next) && next != '\n') PutBack();
      return true;
    }
    text += c;
    if (maximum != -1 && static_cast<int>(text.size()) > maximum) throw FIO_Error(FIO_ERR_SYNTAX, "", line_);
    if (!GetChar(c)) return true;
  }
}

bool CFileTokenizer::NextToken(std::string& text) {
  savedPos_ = bufferStart_ + pos_;
  char c;
  do {
    if (!GetChar(c)) return false;
  } while (std::isspace(static_cast<unsigned char>(c)));
  text.clear();
  bool quoted = false;
  if (quoteEnabled_ && c == quote_) {
    type_ = TKN_TEXT;
    quoted = true;
  } else if (IsReserved(c)) {
    type_ = TKN_RESERVED_TKN;
    text = c;
    return true;
  } else if (std::isalpha(static_cast<unsigned char>(c))) {
    type_ = TKN_ALPHA;
    text = c;
  } else if (IsNumberChar(c)) {
    type_ = TKN_DIGIT;
    text = c;
  } else {
    return false;
  }
  for (;;) {
    if (!GetChar(c)) return !quoted;
    if (quoted) {
      if (c == quote_) return true;
      text += c;
      continue;
    }
    if (quoteEnabled_ && c == quote_) return false;
    if (IsReserved(c)) {
      PutBack();
      return true;
    }
    if (std::isspace(static_cast<unsigned char>(c))) return true;
    if (!IsNameChar(c)) return false;
    text += c;
  }
}

void CFileTokenizer::UngetToken() {
  if (savedPos_ < 0) return;
  if (savedPos_ >= bufferStart_ && savedPos_ <= bufferStart_ + count_) {
    pos_ = static_cast<int>(savedPos_ - bufferStart_);
  } else {
    file_->Seek(savedPos_, CFile::begin);
    bufferStart_ = savedPos_;
    count_ = pos_ = 0;
  }
  savedPos_ = -1;
}
