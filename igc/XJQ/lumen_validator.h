// The signature check of the Lumen Recorder's files: SHA-256 over the signed records, RSA
// public operation (exponent 65537, 256-bit modulus) on the two G records' signature.
// Every failure raises a tString reason.
#pragma once

#include <cstddef>

#include "igc/XJQ/big_number.h"
#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/sha256.h"

// One row of the public-key table: the serial's three base-36 characters and the 256-bit
// modulus as eight words, most significant first. A row with a null serial ends the table.
struct LumenKeyRow {
  const char* serial;
  BigDigit modulus[8];
};

// The built-in table of recorders' public keys. Each build of the library links one table.
const LumenKeyRow* LumenKeyTable();

void ValidateLumen(IGCReader& reader);

long ParseLumenSerial(const char* firstLine);
void FindPublicKey(long serial, BigDigit exponent[8], BigDigit modulus[8]);
void hashRecord(sha256_state* hash, const char* line);
// Four words of the current G record, most significant first.
void ReadGRecordWords(const char* line, BigDigit words[4]);
// Whether the signature covers a line (the line as the reader delivers it).
bool IsLumenHashedLine(const char* line);
