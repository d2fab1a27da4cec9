#include "igc/XJQ/lumen_validator.h"

#include <cstring>

#include "igc/XJQ/base36.h"

long ParseLumenSerial(const char* firstLine) {
  if (std::strncmp(firstLine, "AXJQ", 4) != 0) throw tString("Serial number record doesn't start 'AXJQ'");
  if (std::strlen(firstLine) <= 8) throw tString("A record serial number too short");
  return base36Decode(firstLine + 4, 3);
}

void FindPublicKey(long serial, BigDigit exponent[8], BigDigit modulus[8]) {
  for (const LumenKeyRow* row = LumenKeyTable(); row->serial; ++row)
    if (base36Decode(row->serial, 3) == serial) {
      BigAssignDigit(exponent, 65537, 8);
      for (int i = 0; i < 8; ++i) modulus[i] = row->modulus[7 - i];
      return;
    }
  char text[4];
  base36Encode(serial, text, 3);
  throw tString("Serial number ") + text + " outside set with known public keys";
}

void hashRecord(sha256_state* hash, const char* line) {
  size_t length = std::strlen(line);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line);
  while (length > 0) {
    size_t piece = length < 64 ? length : 64;
    int result = sha256_process(hash, bytes, piece);
    if (result != 1) throw tString("ValidateLumen->hashRecord: sha256_process failed: ") + long(result);
    bytes += piece;
    length -= piece;
  }
}

void ReadGRecordWords(const char* line, BigDigit words[4]) {
  if (line[0] != 'G') throw tString("'G' security code record not found where expected");
  const char* p = line + 1;
  for (int w = 0; w < 4; ++w) {
    BigDigit word = 0;
    for (int i = 0; i < 8; ++i, ++p) {
      char c = *p;
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else
        throw tString("Bad hexadecimal character: ") + CharDisplayText(c);
      word = word << 4 | BigDigit(digit);
    }
    words[w] = word;
  }
}

bool IsLumenHashedLine(const char* line) {
  if (line[0] == 'H' && (line[1] == 'O' || line[1] == 'P')) return false;
  if (line[0] == 'L' && std::strncmp(line + 1, "XJQ", 3) != 0) return false;
  return true;
}

void ValidateLumen(IGCReader& reader) {
  reader.rewind(1);
  reader.next();
  if (reader.isAtEnd()) throw tString("Empty file");
  BigDigit exponent[8], modulus[8];
  FindPublicKey(ParseLumenSerial(reader.getCurrentLine()), exponent, modulus);

  sha256_state hash;
  int result = sha256_init(&hash);
  if (result != 1) throw tString("ValidateLumen: sha256_init failed: ") + long(result);
  while (!reader.isAtEnd() && reader.getCurrentLine()[0] != 'G') {
    if (IsLumenHashedLine(reader.getCurrentLine())) hashRecord(&hash, reader.getCurrentLine());
    reader.next();
  }
  unsigned char digest[32];
  result = sha256_done(&hash, digest);
  if (result != 1) throw tString("ValidateLumen: sha256_done failed: ") + long(result);
  digest[31] = 0;

  if (reader.isAtEnd()) throw tString("Missing 'G' records");
  BigDigit high[4], low[4];
  ReadGRecordWords(reader.getCurrentLine(), high);
  reader.next();
  if (reader.isAtEnd()) throw tString("Missing second 'G' record");
  ReadGRecordWords(reader.getCurrentLine(), low);
  reader.next();
  if (!reader.isAtEnd()) throw tString("Unexpected record after ") + "second" + " 'G' record";

  BigDigit signature[8], value[8];
  for (int i = 0; i < 4; ++i) {
    signature[7 - i] = high[i];
    signature[3 - i] = low[i];
  }
  BigModExp(value, signature, exponent, modulus, 8);
  for (int i = 0; i < 32; ++i)
    if ((unsigned char)(value[i / 4] >> (8 * (i % 4))) != digest[i])
      throw tString("Digital signature does not match.  File has probably been tampered with");
}
