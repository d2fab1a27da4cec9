// CTextStream: the 8-bit text output of the file filters. A filter writes its records with
// Printf and ends with Close; a failure at any point (a write, the close) makes Close give
// false, so a cut-off file is never taken for a saved one.
//
// CFileTextStream never writes into the file itself: the text is collected and Close puts
// it in place atomically (a temporary file beside it, flushed, renamed over the old file),
// so a failed save leaves the old file as it was.
#pragma once

#include <optional>
#include <string>

#include "base/cstring.h"

class CTextStream {
 public:
  virtual ~CTextStream() = default;

  // Native conversions (base/wide_format.h): "%S" takes a wide text and writes it in the
  // system code page. False once the stream has failed.
  bool Printf(const char* format, ...);
  // Ends the stream; false when it failed at any point. A second Close gives the first's result.
  bool Close();
  bool Failed() const { return m_failed; }

 protected:
  virtual bool Put(const std::string& bytes) = 0;
  virtual bool Commit() = 0;

 private:
  bool m_failed = false;
  std::optional<bool> m_closed;
};

// Collects the text in memory; tests make it fail after a number of bytes.
class CMemoryTextStream : public CTextStream {
 public:
  explicit CMemoryTextStream(std::optional<size_t> failAfterBytes = std::nullopt) : m_failAfter(failAfterBytes) {}
  const std::string& Bytes() const { return m_bytes; }

 protected:
  bool Put(const std::string& bytes) override;
  bool Commit() override { return true; }

 private:
  std::optional<size_t> m_failAfter;
  std::string m_bytes;
};

class CFileTextStream : public CTextStream {
 public:
  // False (with the last error set) when the path cannot name a file to write.
  bool Open(const CString& path);

 protected:
  bool Put(const std::string& bytes) override;
  bool Commit() override;

 private:
  std::string m_hostPath;
  std::string m_bytes;
  bool m_open = false;
};
