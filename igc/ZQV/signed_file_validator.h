// Proves that an IGC file of a sealed recorder is untouched: its two closing G records carry
// a signature over the MD5 of the signed lines, made with the 512-bit key of the recorder's
// serial number (public exponent 65537).
//
// Signed lines: the A record (first line, "A" + "ZQV"), "HF" headers, the maker's own
// "LZQV" comments and every other record; other H and L records are dropped. The last two
// lines after dropping are the G records ("G" + 64 hex digits each).
//
// The public moduli come from a key table file: 1000 rows of 64 bytes, row = serial - 5000,
// each the modulus most significant byte first. The library ships no key of its own.
#pragma once

#include <string>
#include <vector>

#include "md5_digest.h"

class SignedFileValidator {
 public:
  static constexpr int kFirstSerial = 5000;
  static constexpr int kSerialCount = 1000;
  static constexpr int kRowBytes = 64;

  virtual ~SignedFileValidator() = default;

  // Where the key table lies; by default "zqv_keys.bin" beside the library.
  static void SetKeyTableFile(const std::string& path);
  static std::string KeyTableFile();

  // True when the file proves untouched; otherwise one message box and false.
  bool Validate(const std::string& path);
  bool CheckFile(const std::string& path);
  // Non-empty lines without line ends; shows the system's text when the file cannot be opened.
  bool LoadLines(const std::string& path, std::vector<std::string>& lines, bool firstOnly);
  static bool HasMakerARecord(const std::vector<std::string>& lines);
  static void DropUnsignedLines(std::vector<std::string>& lines);
  // The 128-digit signature, the G records removed; throws the message id 4010 or 4011.
  static std::string ExtractSignature(std::vector<std::string>& lines);
  // -1 for an A record too short to hold a serial.
  static int SerialOf(const std::string& aRecord);
  bool CheckDigest(const std::vector<std::string>& lines, const std::string& text) const;
  // The validation's answer without the message box: 0 when the file proves untouched,
  // else the message id.
  int ValidateQuietly(const std::string& path);

  const Md5Digest& Digest() const { return md5_; }

 private:
  // The modulus of a serial as 128 hex digits; empty when the table has no such row.
  static std::string ModulusOf(int serial);
  Md5Digest md5_;
};
