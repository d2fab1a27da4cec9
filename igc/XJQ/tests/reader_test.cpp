// The line reader (line counting, character set, the 76-character rule), the A-record check,
// the record kinds and the expected-records text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/klmnf_validator.h"
#include "igc/XJQ/record_types.h"
#include "test_flights.h"

namespace {

// Feeds small byte strings through scratch files to IGCReader and CheckXJQARecord, and single
// lines or lists of kinds straight to ClassifyLine and ExpectedRecordsText. The tests are mostly
// tables of input and exact expected result, so a changed message text breaks them as surely as
// changed behaviour. ReadAll and ReaderFault drive the reader in its required order: construct,
// set options, call next, and use the current line only while isAtEnd is false.
std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = ScratchFile("reader_" + name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

struct Line {
  int number;
  std::string text;
};

// Every line the reader delivers, with its number.
std::vector<Line> ReadAll(const std::string& bytes, int mode = 0) {
  IGCReader reader(WriteFile("all", bytes).c_str(), mode);
  std::vector<Line> lines;
  // The reader starts before the first line, so next has to run once before the end test and
  // before the first getCurrentLine.
  for (reader.next(); !reader.isAtEnd(); reader.next())
    lines.push_back({reader.lineNumber(), reader.getCurrentLine()});
  return lines;
}

// Reads the whole file, so a fault in a later line is found too, and returns "" when there is
// none. The constructor is inside the try, so a failure to open is returned the same way.
std::string ReaderFault(const std::string& bytes, bool separators = false) {
  try {
    IGCReader reader(WriteFile("fault", bytes).c_str(), 0);
    // Characters are checked while a line is read, so this has to be set before the first next.
    reader.setAllowSeparators(separators);
    for (reader.next(); !reader.isAtEnd(); reader.next()) {
    }
  } catch (const tString& reason) {
    return reason.Chars();
  }
  return "";
}

TEST(IGCReader, CountsPhysicalLinesWhateverTheLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> numbers;
  } cases[] = {
      {"LF", "A1\nB2\nC3\n", {1, 2, 3}},
      {"CR LF", "A1\r\nB2\r\nC3", {1, 2, 3}},
      {"lone CR", "A1\rB2\rC3\r", {1, 2, 3}},
      {"CR CR LF is one end", "A1\r\r\nB2\n", {1, 2}},
      {"CR CR before a record counts two", "A1\r\rB2\n", {1, 3}},
      {"blank lines count", "A1\n\n   \r\nB2\n", {1, 4}},
      {"LF LF counts two", "A1\n\nB2", {1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int> numbers;
    // Comparing the whole list also checks how many lines were delivered, not just their numbers.
    for (const Line& line : ReadAll(c.bytes)) numbers.push_back(line.number);
    EXPECT_EQ(numbers, c.numbers) << c.name;
  }
}

TEST(IGCReader, DropsTrailingBlanksAndAppendsCrLfInMode1) {
  std::vector<Line> plain = ReadAll("A1  \nB 2 \n", 0), hashed = ReadAll("A1  \nB 2 \n", 1);
  // A fatal check, because the lines below index the list.
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].text, "A1");
  EXPECT_EQ(plain[1].text, "B 2");
  ASSERT_EQ(hashed.size(), 2u);
  EXPECT_EQ(hashed[0].text, "A1\r\n");
}

TEST(IGCReader, RefusesWhatTheFormatForbids) {
  // Replacing the first X by A keeps 76 characters, the longest line allowed, while putting A in
  // front makes 77. The case with a trailing blank is also 77 while being read and is refused,
  // although trimming would bring it back to 76.
  std::string line76(76, 'X');
  struct Case {
    const char* name;
    std::string bytes;
    bool separators;
    std::string fault;
  } cases[] = {
      {"76 characters", "A" + line76.substr(1) + "\n", false, ""},
      {"77 characters", "A" + line76 + "\n", false, "IGCReader::readLine: line longer than 76 characters"},
      {"trailing blanks count while reading", "A" + line76.substr(1) + " \n", false,
       "IGCReader::readLine: line longer than 76 characters"},
      {"tab", "A1\tB\n", false, "IGCReader::readChar: illegal character (0x09) found."},
      {"degree sign", "A1\xB0\n", false, "IGCReader::readChar: illegal character (0xB0) found."},
      {"comma", "A1,2\n", false, "IGCReader::readChar: illegal character (0x2C) found."},
      {"comma allowed", "A1,2*\n", true, ""},
      {"exclamation", "A!\n", true, "IGCReader::readChar: illegal character (0x21) found."},
      {"every listed punctuation", "A\"#%&'()+-./:;<=>?[]_{|}`@ z\n", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReaderFault(c.bytes, c.separators), c.fault) << c.name;
}

TEST(IGCReader, ReportsFilesThatCannotBeRead) {
  try {
    IGCReader reader("/nonexistent/x.igc", 0);
    FAIL();
  } catch (const tString& reason) {
    EXPECT_STREQ(reason.Chars(), "IGCReader: cannot open input file '/nonexistent/x.igc'");
  }
  IGCReader reader(WriteFile("end", "A1\n").c_str(), 0);
  // No line has been read yet, so asking for one is an error and not an empty text.
  EXPECT_THROW(reader.getCurrentLine(), tString);
  reader.next();
  // The file has one line: the first next delivers it, this one reaches the end without a fault,
  // and a third is refused.
  reader.next();
  EXPECT_TRUE(reader.isAtEnd());
  try {
    reader.next();
    FAIL();
  } catch (const tString& reason) {
    EXPECT_STREQ(reason.Chars(), "ICGReader::next: at end of file");
  }
}

// CheckXJQARecord looks at the line the reader already stands on, so next is called once before
// it, also for an empty file. It throws plain const char* texts, unlike the reader, which throws
// tString.
TEST(CheckXJQARecord, TellsTheFamilyOrRefuses) {
  struct Case {
    std::string bytes;
    int family;  // 0 KLMN/F, 1 Lumen, -1 refused
    std::string fault;
  } cases[] = {
      {"", -1, "Empty file"},
      {"\n  \r\n", -1, "Empty file"},
      {"BXJQ\n", -1, "First record of file not an 'A' record"},
      {"A\n", -1, "A record does not indicate Ostrel Avionics (XJQ)"},
      {"AXJ\n", -1, "A record does not indicate Ostrel Avionics (XJQ)"},
      {"AZQVA\n", -1, "A record does not indicate Ostrel Avionics (XJQ)"},
      {"AXJQ\n", -1, ""},
      {"AXJQa12\n", -1, "A record serial number doesn't start with valid character"},
      {"AXJQA12\n", 0, ""}, {"AXJQB\n", 0, ""}, {"AXJQC\n", 0, ""}, {"AXJQD\n", 0, ""},
      {"AXJQF\n", 0, ""},   {"AXJQE\n", 1, ""}, {"AXJQG\n", 1, ""}, {"AXJQZ\n", 1, ""},
      {"AXJQ0\n", 1, ""},   {"AXJQ9\n", 1, ""},
  };
  // Fills in the reason for "AXJQ\n", the seventh entry: a missing serial is refused like one with
  // a bad first character. The index follows the table's order, so a case inserted before it has
  // to move it.
  cases[6].fault = "A record serial number doesn't start with valid character";
  for (const Case& c : cases) {
    IGCReader reader(WriteFile("a", c.bytes).c_str(), 0);
    reader.next();
    // Stays -1 when the check throws, which is how the table marks a refused file.
    int family = -1;
    std::string fault;
    try {
      family = CheckXJQARecord(reader);
    } catch (const char* text) {
      fault = text;
    }
    EXPECT_EQ(family, c.family) << c.bytes;
    EXPECT_EQ(fault, c.fault) << c.bytes;
  }
}

// Returns the reason, or "" when the line has a kind. A throw leaves *type as the caller set it,
// so refused lines show the caller's 0.
std::string ClassifyFault(const std::string& line, int model, int* type) {
  try {
    *type = ClassifyLine(line.c_str(), model);
  } catch (const tFileError& fault) {
    return fault.Chars();
  }
  return "";
}

TEST(ClassifyLine, MapsTheStartOfALineToItsKind) {
  // A fix needs at least 36 characters, so b alone is one short and b + "0" just passes.
  const std::string b = "B1101355206343N00006198WA0058700558";  // 35 characters
  // A start with a kind of its own goes before the general one: HPPLT gives HPPLT while HPXYZ
  // gives HP, and LXJQB gives LXJQB while LXJQT falls back to LXJQ.
  struct Case {
    std::string line;
    int model;
    int type;
    std::string fault;
  } cases[] = {
      {b + "0", kModelStandard, B, ""},
      {b, kModelStandard, 0, "Record too short."},
      {"E110135CGD100", kModelStandard, ECGD, ""},
      {"E110135PEV", kModelStandard, EOther, ""},
      {"E11013", kModelStandard, 0, "Record too short."},
      {"AXJQD1234 ABCD", kModelUnknown, AXJQ, ""},
      {"AXJQD1234 ABCD", kModelMiniature, 0, "Record type not allowed when barograph model is known"},
      {"HFFXA100", kModelStandard, 0,
       "Record type is only allowed for traces created by miniature barographs"},
      {"HFFXA100", kModelMiniature, HFFXA, ""},
      {"HFDTE170826", kModelStandard, HFDTE, ""},
      {"HOCIDCOMPETITIONID:X", kModelStandard, HO, ""},
      {"HPPLTPILOT:Ann", kModelStandard, HPPLT, ""},
      {"HPXYZ", kModelStandard, HP, ""},
      {"HFTZNTIMEZONE:1", kModelStandard, 0, "Unexpected record type"},
      {"I013638REX", kModelStandard, I, ""},
      {"C110135170826000000000102", kModelMiniature, C1, ""},
      {"C5206343N00006198WTAKEOFF", kModelMiniature, C2, ""},
      {"LXJQB110135CGD100", kModelStandard, LXJQB, ""},
      {"LXJQMWGS 84", kModelStandard, LXJQM, ""},
      {"LXJQT+0000000000", kModelStandard, LXJQ, ""},
      {"L   a comment", kModelStandard, LComment, ""},
      {"LCU::HPGTYGLIDERTYPE:X", kModelStandard, 0, "Unexpected record type"},
      {"G", kModelStandard, G, ""},
      {"K110135", kModelStandard, 0, "Unexpected record type"},
  };
  for (const Case& c : cases) {
    int type = 0;
    EXPECT_EQ(ClassifyFault(c.line, c.model, &type), c.fault) << c.line;
    EXPECT_EQ(type, c.type) << c.line;
  }
}

TEST(ExpectedRecordsText, ListsBothListsFiveNamesALine) {
  // Both lists end with 0, and the names of the second follow those of the first without a break.
  const int date[] = {HFDTE, 0}, headers[] = {HO, HP, 0};
  EXPECT_STREQ(ExpectedRecordsText(date, headers).Chars(), "Expected record starting: HFDTE, HO, HP");
  // Seven names in all: the fifth, LXJQ, keeps its comma and ends the line, and G starts the next
  // one.
  const int body[] = {ECGD, LXJQB, EOther, B, LXJQ, G, 0}, comments[] = {LComment, 0};
  EXPECT_STREQ(ExpectedRecordsText(body, comments).Chars(),
               "Expected record starting: E  (CGD), LXJQB, E  (Not CGD), B, LXJQ,\nG, L   ");
  // 99 is no record kind and shows as ***, and a null second list counts as empty.
  const int unknown[] = {99, C1, 0};
  EXPECT_STREQ(ExpectedRecordsText(unknown, nullptr).Chars(),
               "Expected record starting: ***, C  (subtype 1)");
}

}  // namespace
