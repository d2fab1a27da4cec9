#include "signed_file_validator.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/last_error.h"
#include "big_number.h"
#include "error_reporter.h"

namespace {

std::string gKeyTable;

std::string DefaultKeyTable() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DefaultKeyTable), &info) && info.dli_fname)
    return (std::filesystem::path(info.dli_fname).parent_path() / "zqv_keys.bin").string();
  return "zqv_keys.bin";
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void SignedFileValidator::SetKeyTableFile(const std::string& path) { gKeyTable = path; }
std::string SignedFileValidator::KeyTableFile() { return gKeyTable.empty() ? DefaultKeyTable() : gKeyTable; }

bool SignedFileValidator::LoadLines(const std::string& path, std::vector<std::string>& lines, bool firstOnly) {
  lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    ReportSystemError(path.c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) continue;
    lines.push_back(line);
    if (firstOnly) break;
  }
  return true;
}

bool SignedFileValidator::HasMakerARecord(const std::vector<std::string>& lines) {
  return !lines.empty() && lines[0].size() >= 4 && lines[0][0] == 'A' && lines[0].compare(1, 3, "ZQV") == 0;
}

bool SignedFileValidator::CheckFile(const std::string& path) {
  std::vector<std::string> lines;
  return LoadLines(path, lines, true) && HasMakerARecord(lines);
}

void SignedFileValidator::DropUnsignedLines(std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::string& line : lines) {
    if (line[0] == 'H' && !StartsWith(line, "HF")) continue;
    if (line[0] == 'L' && !StartsWith(line, "LZQV")) continue;
    kept.push_back(std::move(line));
  }
  lines = std::move(kept);
}

std::string SignedFileValidator::ExtractSignature(std::vector<std::string>& lines) {
  std::string signature;
  int count = 0;
  while (!lines.empty()) {
    const std::string& line = lines.back();
    if (line[0] != 'G') {
      if (count == 2) return signature;
      throw count == 1 ? kMsgInvalidGRecord : kMsgNoGRecord;
    }
    if (count == 2) throw kMsgInvalidGRecord;
    ++count;
    signature = line.substr(1) + signature;
    lines.pop_back();
    if (signature.size() != static_cast<size_t>(64 * count)) throw kMsgInvalidGRecord;
  }
  throw count > 0 ? kMsgInvalidGRecord : kMsgNoGRecord;
}

int SignedFileValidator::SerialOf(const std::string& aRecord) {
  if (aRecord.size() < 7) return -1;
  int serial = 0;
  for (int i = 4; i < 7; ++i) {
    int c = static_cast<unsigned char>(aRecord[static_cast<size_t>(i)]);
    serial = serial * 36 + (c < 'A' ? c - '0' : c - 55);
  }
  return serial;
}

std::string SignedFileValidator::ModulusOf(int serial) {
  // The user sees "Validation Failed" either way; the reason that lies with the installation
  // (no key table, or one too short) goes to standard error with the file's path.
  const std::string table = KeyTableFile();
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    const int error = errno;
    std::fprintf(stderr, "libIGC-ZQV: the key table %s cannot be read (%s); no signature can be checked\n",
                 table.c_str(), std::strerror(error));
    return {};
  }
  in.seekg(static_cast<std::streamoff>(serial - kFirstSerial) * kRowBytes);
  unsigned char row[kRowBytes];
  if (!in.read(reinterpret_cast<char*>(row), kRowBytes)) {
    std::fprintf(stderr, "libIGC-ZQV: the key table %s holds no key for serial %d (%d bytes a key, from serial %d)\n",
                 table.c_str(), serial, kRowBytes, kFirstSerial);
    return {};
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : row) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool SignedFileValidator::CheckDigest(const std::vector<std::string>& lines, const std::string& text) const {
  return text.size() >= 32 && text.compare(0, 32, md5_.DigestLines(lines)) == 0;
}

int SignedFileValidator::ValidateQuietly(const std::string& path) {
  std::vector<std::string> lines;
  if (!LoadLines(path, lines, false)) return kMsgCouldNotLoad;
  if (!HasMakerARecord(lines)) return kMsgNotOurFile;
  DropUnsignedLines(lines);
  int serial = SerialOf(lines[0]);
  if (serial < kFirstSerial || serial >= kFirstSerial + kSerialCount) return kMsgWrongSerial;
  std::string signature;
  try {
    signature = ExtractSignature(lines);
  } catch (int id) {
    return id;
  }
  std::string digest = md5_.DigestLines(lines);
  std::string modulus = ModulusOf(serial);
  if (modulus.empty()) return kMsgValidationFailed;
  BigNumber big(512);
  BigNumber::Digits s;
  BigNumber::Digits m;
  big.FromHex(s, signature);
  big.FromHex(m, modulus);
  // A signature is a residue: one not below the modulus was never made by the key, and
  // the doubling arithmetic assumes its inputs below the modulus.
  if (big.ToHex(s) >= big.ToHex(m)) return kMsgValidationFailed;
  std::string result = big.ModExpHex(signature, std::string(123, '0') + "10001", modulus);
  if (result.find_first_not_of('0') < 100) return kMsgValidationFailed;
  if (result.compare(result.size() - 32, 32, digest) != 0) return kMsgValidationFailed;
  return 0;
}

bool SignedFileValidator::Validate(const std::string& path) {
  int id = ValidateQuietly(path);
  if (id == 0) return true;
  // A file that cannot be opened shows the system's text first, then 4016.
  ReportErrorId(id);
  return false;
}
