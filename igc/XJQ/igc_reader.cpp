#include "igc/XJQ/igc_reader.h"

#include <cstring>

namespace {

struct CharTable {
  bool allowed[256] = {};
  CharTable() {
    for (int c = '0'; c <= '9'; ++c) allowed[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) allowed[c] = allowed[c + 'a' - 'A'] = true;
    for (const char* p = "\r\n \"#%&'()+-./:;<=>?[]_{|}`@"; *p; ++p) allowed[(unsigned char)*p] = true;
  }
};

const CharTable& Table() {
  static const CharTable table;  // built once, never changed
  return table;
}

}  // namespace

bool IsIgcChar(unsigned char c) { return Table().allowed[c]; }

bool IsSerialStartChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

IGCReader::IGCReader(const char* fileName, int mode) : fileName_(fileName) {
  file_ = std::fopen(fileName ? fileName : "", "rb");
  if (!file_) throw tString("IGCReader: cannot open input file '") + fileName_ + "'";
  Table();
  rewind(mode);
}

IGCReader::~IGCReader() { close(); }

void IGCReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void IGCReader::rewind(int mode) {
  if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0)
    throw tString("IGCReader::rewind: cannot seek to start of file '") + fileName_ + "'";
  endReached_ = false;
  current_ = 0;
  pendingLineEnds_ = 0;
  lineNumber_ = 0;
  length_ = 0;
  std::memset(line_, 0, sizeof line_);
  mode_ = mode;
}

void IGCReader::readChar() {
  int c = std::fgetc(file_);
  if (c == EOF) {
    endReached_ = true;
    current_ = 0;
    return;
  }
  current_ = (unsigned char)c;
  if (!IsIgcChar(current_) && !(allowSeparators_ && (c == ',' || c == '*'))) {
    static const char kHex[] = "0123456789ABCDEF";
    char hex[3] = {kHex[c >> 4], kHex[c & 15], 0};
    throw tString("IGCReader::readChar: illegal character (0x") + hex + ") found.";
  }
}

void IGCReader::next() {
  if (isAtEnd()) throw tString("ICGReader::next: at end of file");
  if (lineNumber_ == 0) readChar();
  readLine();
}

void IGCReader::readLine() {
  for (;;) {
    lineNumber_ += pendingLineEnds_ + 1;
    pendingLineEnds_ = 0;
    length_ = 0;
    while (!endReached_ && current_ != '\r' && current_ != '\n') {
      if (length_ == kMaxLine)
        throw tString("IGCReader::readLine: line longer than ") + long(kMaxLine) + " characters";
      line_[length_++] = char(current_);
      readChar();
    }
    int crs = 0;
    while (!endReached_ && current_ == '\r') {
      ++crs;
      readChar();
    }
    if (!endReached_ && current_ == '\n')
      readChar();
    else if (crs > 1)
      pendingLineEnds_ = crs - 1;  // a run of lone CRs counts one line per CR
    while (length_ > 0 && line_[length_ - 1] == ' ') --length_;
    if (length_ == 0 && !endReached_) continue;
    break;
  }
  if (mode_ == 1 && length_ > 0) {
    line_[length_++] = '\r';
    line_[length_++] = '\n';
  }
  std::memset(line_ + length_, 0, sizeof line_ - size_t(length_));
}

const char* IGCReader::getCurrentLine() const {
  if (lineNumber_ == 0 || isAtEnd()) throw tString("IGCReader::getCurrentLine: not on line");
  return line_;
}

int CheckXJQARecord(IGCReader& reader) {
  if (reader.isAtEnd()) throw "Empty file";
  const char* line = reader.getCurrentLine();
  size_t length = std::strlen(line);
  if (line[0] != 'A') throw "First record of file not an 'A' record";
  if (length < 4 || std::strncmp(line + 1, "XJQ", 3) != 0)
    throw "A record does not indicate Ostrel Avionics (XJQ)";
  if (length < 5 || !IsSerialStartChar(line[4]))
    throw "A record serial number doesn't start with valid character";
  return std::strchr("ABCDF", line[4]) ? 0 : 1;
}
