// The Lumen Recorder signature check through the validation entry, with files signed by the
// tests' own keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "igc/XJQ/validate_xjq.h"
#include "test_flights.h"
#include "test_keys.h"

namespace {

// Signs one small flight with the tests' keys, alters the text and compares what ValidateXJQ
// reports with the expected reason. SignedLumenFile makes the good text, Replace changes one spot
// in it, and Verdict writes it to a scratch file, validates it and turns a thrown reason into a
// string. kFlight names serial 5QR, so tests that use it unchanged need the key of that serial,
// kTestKeys[1].
const std::vector<std::string> kFlight = {
    "AXJQ5QR FLIGHT:1", "HFDTE170826", "HFGTYGLIDERTYPE:Test 1", "HOPLTPILOT:Somebody",
    "HPCIDCOMPETITIONID:X1", "B1101355206343N00006198WA0058700558",
    "B1101455206345N00006200WA0058800559", "LXJQTEST", "LCU::a foreign comment", "L   own comment"};

// The reason a file is refused for, or "" when it passes.
std::string Verdict(const std::string& text) {
  std::string path = ScratchFile("lumen.igc");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the validation opens the path. Binary mode keeps the line ends as the case gave them.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  tVector<tString> warnings;
  try {
    ValidateXJQ(path.c_str(), warnings);
  } catch (const tString& reason) {
    return reason.Chars();
  }
  EXPECT_EQ(warnings.Count(), 0);
  return "";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // If from is missing, this reports it and replace then throws out_of_range for npos, so a case
  // can't go on with unchanged text.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ValidateLumen, SignedFilesPassWithEveryKeyOfTheTable) {
  for (const TestKey& key : kTestKeys) {
    std::vector<std::string> records = kFlight;
    records[0] = std::string("AXJQ") + key.serial + " FLIGHT:1";
    EXPECT_EQ(Verdict(SignedLumenFile(records, key)), "") << key.serial;
  }
}

TEST(ValidateLumen, WhatTheSignatureLeavesOutMayChange) {
  const std::string good = SignedLumenFile(kFlight, kTestKeys[1]);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF line ends", [&] {
         // The signer hashes each record with CR LF, so a file with bare LF ends passes only when
         // the validation hashes those same bytes.
         std::string t;
         for (char c : good)
           if (c != '\r') t += c;
         return t;
       }()},
      {"blank lines", Replace(good, "HFDTE", "\r\n\r\n   \r\nHFDTE")},
      {"trailing blanks", Replace(good, "LXJQTEST\r\n", "LXJQTEST    \r\n")},
      {"HO header changed", Replace(good, "Somebody", "Someone else")},
      {"HP header removed", Replace(good, "HPCIDCOMPETITIONID:X1\r\n", "")},
      {"comment L record changed", Replace(good, "own comment", "own remark")},
      {"foreign L added", Replace(good, "LXJQTEST", "LABCanything\r\nLXJQTEST")},
  };
  for (const Case& c : cases) EXPECT_EQ(Verdict(c.text), "") << c.name;
}

TEST(ValidateLumen, RefusesTamperedAndMalformedFiles) {
  const std::string good = SignedLumenFile(kFlight, kTestKeys[1]);
  const std::string tampered = "Digital signature does not match.  File has probably been tampered with";
  // The + 2 steps over the CR LF, so g is the offset of the first G itself. A G record takes 35
  // characters: the G, 32 hex digits and CR LF.
  size_t g = good.find("\r\nG") + 2;
  std::string firstG = good.substr(g, 35), secondG = good.substr(g + 35);
  // The all-zero signature is still well formed, so it gets as far as the comparison. Cutting
  // firstG to 32 characters leaves G and 31 digits, so a CR stands where the last digit belongs
  // and is the character named.
  struct Case {
    const char* name;
    std::string text, reason;
  } cases[] = {
      {"fix changed", Replace(good, "0058700558", "0058700559"), tampered},
      {"HF header changed", Replace(good, "Test 1", "Test 2"), tampered},
      {"own L record changed", Replace(good, "LXJQTEST", "LXJQTESU"), tampered},
      {"record added", Replace(good, "LXJQTEST", "B1101555206345N00006200WA0058800559\r\nLXJQTEST"), tampered},
      {"signature changed", Replace(good, firstG, "G" + std::string(32, '0') + "\r\n"), tampered},
      {"serial too short", Replace(good, "AXJQ5QR FLIGHT:1", "AXJQ5Q"), "A record serial number too short"},
      {"unknown serial", Replace(good, "AXJQ5QR", "AXJQ5QS"), "Serial number 5QS outside set with known public keys"},
      {"lower-case serial", Replace(good, "AXJQ5QR", "AXJQ5qR"), "Invalid character in base 36 number: 'q'"},
      {"no G record", good.substr(0, g), "Missing 'G' records"},
      {"one G record", good.substr(0, g + 35), "Missing second 'G' record"},
      {"three G records", good + secondG, "Unexpected record after second 'G' record"},
      {"record after the G records", good + "LXJQX\r\n", "Unexpected record after second 'G' record"},
      {"31 hex digits", Replace(good, firstG, firstG.substr(0, 32) + "\r\n"), "Bad hexadecimal character: <CR>"},
      {"bad hex digit", Replace(good, firstG, "GX" + firstG.substr(2)), "Bad hexadecimal character: X"},
      {"comma", Replace(good, "Test 1", "Test,1"), "IGCReader::readChar: illegal character (0x2C) found."},
  };
  for (const Case& c : cases) EXPECT_EQ(Verdict(c.text), c.reason) << c.name;
}

}  // namespace
