// Real flights from public sources (see data/SOURCES.md): the reader takes every line, the
// record table gives each line its kind or none, and the validation entry refuses them as
// other makers' files. The same files made invalid one rule at a time are refused with the
// rule's reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/record_types.h"
#include "igc/XJQ/validate_xjq.h"
#include "test_flights.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"marcourt.igc", "d3p.igc", "flat-xcontest-8.01.igc"};

fs::path DataFile(const char* name) { return fs::path(SORVANE_SOURCE_DIR) / "igc/XJQ/tests/data" / name; }

std::string Load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Refusal(const std::string& text) {
  std::string path = ScratchFile("public.igc");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  tVector<tString> warnings;
  try {
    ValidateXJQ(path.c_str(), warnings);
  } catch (const tString& reason) {
    return reason.Chars();
  }
  return "";
}

TEST(PublicIgcFiles, EveryLineIsReadAndClassified) {
  for (const char* name : kFiles) {
    // The lines as a plain split sees them: CR LF ends, trailing blanks and blank lines dropped.
    std::istringstream text(Load(DataFile(name)));
    std::vector<std::string> expected;
    for (std::string line; std::getline(text, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty()) expected.push_back(line);
    }
    IGCReader reader(DataFile(name).c_str(), 0);
    reader.setAllowSeparators(true);  // their date headers carry a ','
    size_t index = 0, fixes = 0;
    for (reader.next(); !reader.isAtEnd(); reader.next(), ++index) {
      ASSERT_LT(index, expected.size()) << name;
      const char* line = reader.getCurrentLine();
      ASSERT_EQ(line, expected[index]) << name << " line " << reader.lineNumber();
      int type = 0;
      try {
        type = ClassifyLine(line, kModelMiniature);
      } catch (const tFileError& fault) {
        // Other makers' records have no kind here, and their fixes without extensions are
        // shorter than these recorders' (no table row asks for more than 36 characters).
        std::string why = fault.Chars();
        EXPECT_TRUE(why == "Unexpected record type" || (why == "Record too short." && std::strlen(line) < 36))
            << name << ": " << line << ": " << why;
      }
      if (line[0] == 'B') {
        EXPECT_EQ(type, std::strlen(line) >= 36 ? B : 0) << line;
        ++fixes;
      }
      if (line[0] == 'G') {
        EXPECT_EQ(type, G) << line;
      }
    }
    EXPECT_EQ(index, expected.size()) << name;
    EXPECT_GT(fixes, 100u) << name;
    EXPECT_EQ(Refusal(Load(DataFile(name))), "A record does not indicate Ostrel Avionics (XJQ)") << name;
  }
}

TEST(PublicIgcFiles, AreRefusedOneBrokenRuleAtATime) {
  const std::string flight = Load(DataFile("marcourt.igc"));
  const size_t firstEnd = flight.find('\n') + 1, secondEnd = flight.find('\n', firstEnd) + 1;
  const std::string rest = flight.substr(firstEnd);
  struct Case {
    const char* rule;
    std::string text, reason;
  } cases[] = {
      {"empty file", "", "Empty file"},
      {"blank lines only", "\r\n   \r\n\n", "Empty file"},
      {"first record not A", rest, "First record of file not an 'A' record"},
      {"serial start", "AXJQ-12\r\n" + rest, "A record serial number doesn't start with valid character"},
      {"tab in a header", "AXJQ1TK\r\n" + flight.substr(firstEnd, secondEnd - firstEnd - 2) + "\t\r\n" +
                              flight.substr(secondEnd),
       "IGCReader::readChar: illegal character (0x09) found."},
      {"line of 77 characters", "AXJQ1TK\r\n" + std::string(77, 'L') + "\r\n" + rest,
       "IGCReader::readLine: line longer than 76 characters"},
      {"comma in a Lumen Recorder file", "AXJQ1TK\r\n" + rest, "IGCReader::readChar: illegal character (0x2C) found."},
      {"unknown recorder", "AXJQ2AB\r\n", "Serial number 2AB outside set with known public keys"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.reason) << c.rule;
}

}  // namespace
