// Printing into and counting the lines of text files.
#pragma once

#include <string>

#include "mfc/file.h"

// Prints into the text file; the number of characters formatted. Throws CFileException
// (generic cause, the system error and the file's name) when the write fails.
int StdioPrintf(CStdioFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A text file that counts its ReadString calls: the counter rises before every read, so
// after the call that finds the end of a three-line file it reads 4. Error rows of the
// drivers' text readers come from it.
class CCountingStdioFile : public CStdioFile {
 public:
  using CStdioFile::CStdioFile;
  BOOL ReadString(CString& line) override;
  BOOL ReadString(std::string& line) override;
  int GetLineCount() const { return lineCount_; }
  void SetLineCount(int count) { lineCount_ = count; }

 private:
  int lineCount_ = 0;
};
