// The line reader of every validation: it enforces the IGC character set and the 76-character
// line length and counts physical lines for the messages. Failures are raised as tString.
#pragma once

#include <cstdio>

#include "igc/XJQ/tstring.h"

class IGCReader {
 public:
  static constexpr int kMaxLine = 76;

  // mode 0: plain lines; mode 1: each non-empty line is delivered with CR LF appended.
  IGCReader(const char* fileName, int mode);
  ~IGCReader();
  IGCReader(const IGCReader&) = delete;
  IGCReader& operator=(const IGCReader&) = delete;

  void rewind(int mode);
  // Reads the next non-empty line; empty and blank lines are skipped but counted.
  void next();
  const char* getCurrentLine() const;
  int currentLength() const { return length_; }
  bool isAtEnd() const { return length_ == 0 && lineNumber_ != 0; }
  int lineNumber() const { return lineNumber_; }
  void setAllowSeparators(bool allow) { allowSeparators_ = allow; }
  void close();

 private:
  void readChar();
  void readLine();

  tString fileName_;
  int mode_ = 0;
  bool allowSeparators_ = false;
  std::FILE* file_ = nullptr;
  bool endReached_ = false;
  unsigned char current_ = 0;
  int pendingLineEnds_ = 0;
  int lineNumber_ = 0;
  int length_ = 0;
  char line_[kMaxLine + 3] = {};
};

// Whether a byte belongs to the IGC character set (',' and '*' do not).
bool IsIgcChar(unsigned char c);
bool IsSerialStartChar(char c);

// Checks the reader's first line as the A record of this maker: 0 for a KLMN/F file, 1 for a
// Lumen Recorder file. Raises plain texts.
int CheckXJQARecord(IGCReader& reader);
