// Reads lines and simple tokens (names, numbers, quoted texts and the reserved characters
// "=", "{" and "}") from a file through a 128-byte read buffer; errors are FIO_Error with
// the line number.
//
// Line ends: LF, CR or CR LF. Lines count from 1.
#pragma once

#include <string>

class CFile;

enum TokenType { TKN_DIGIT = 0, TKN_RESERVED_TKN = 1, TKN_ALPHA = 2, TKN_TEXT = 3, TKN_NONE = 4 };

class CFileTokenizer {
 public:
  explicit CFileTokenizer(CFile* file);
  virtual ~CFileTokenizer() = default;

  virtual bool IsNumberChar(char c) const;
  virtual bool IsNameChar(char c) const;
  virtual bool IsReserved(char c) const;

  void Reset();
  void SetQuote(bool enabled, char quote) { quoteEnabled_ = enabled, quote_ = quote; }
  int GetType() const { return type_; }
  static const char* GetTypeName(int type);
  const char* GetTypeName() const { return GetTypeName(type_); }
  int GetLine() const { return line_; }

  // The next line; false at the end of the file. A maximum of -1 means no limit; a longer
  // line throws FIO_Error -2 with the line's number.
  bool ReadLine(std::string& text, int maximum, bool skipEmpty);
  bool NextToken(std::string& text);
  void UngetToken();

 private:
  bool GetChar(char& c);
  void PutBack();

  CFile* file_;
  int type_ = TKN_NONE;
  char quote_ = '"';
  bool quoteEnabled_ = true;
  int line_ = 1;
  bool pendingLine_ = false;
  long long savedPos_ = -1;
  long long bufferStart_ = 0;  // file offset of buffer_[0]
  char buffer_[128] = {};
  int count_ = 0;
  int pos_ = 0;
};
