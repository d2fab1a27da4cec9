// The KLMN/F rule validator through the validation entry. The tests write files as a
// recorder of the family would: the LXJQT check byte from its function and the G record from
// the validator's own computation with the comparison switched off.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "igc/XJQ/klmnf_validator.h"
#include "igc/XJQ/validate_xjq.h"
#include "test_flights.h"

namespace {

std::string TempPath() { return ScratchFile("klmnf.igc"); }

Records Signed(const Records& records) { return ::Signed(TempPath(), records); }

struct Verdict {
  std::string reason;
  std::vector<std::string> warnings;
};

Verdict Validate(const Records& records) {
  WriteRecords(TempPath(), records);
  Verdict verdict;
  tVector<tString> warnings;
  try {
    ValidateXJQ(TempPath().c_str(), warnings);
    for (int i = 0; i < warnings.Count(); ++i) verdict.warnings.push_back(warnings[i].Chars());
  } catch (const tString& reason) {
    verdict.reason = reason.Chars();
  }
  return verdict;
}

Records With(Records records, size_t index, const std::string& record) {
  records[index] = record;
  return records;
}

Records Inserting(Records records, size_t index, const std::string& record) {
  records.insert(records.begin() + long(index), record);
  return records;
}

Records Without(Records records, size_t index) {
  records.erase(records.begin() + long(index));
  return records;
}

TEST(ValidateKLMNF, GenuineFilesOfBothModelsPassWithoutWarnings) {
  for (const Records& flight : {StandardFlight(), MiniatureFlight()}) {
    Verdict verdict = Validate(Signed(flight));
    EXPECT_EQ(verdict.reason, "") << flight[0];
    EXPECT_TRUE(verdict.warnings.empty()) << flight[0];
  }
}

TEST(ValidateKLMNF, AnyChangeOfTheContentBreaksTheSecurityCode) {
  const std::string mismatch = "Security code in file does not match computed value";
  const Records standard = Signed(StandardFlight()), miniature = Signed(MiniatureFlight());
  struct Case {
    const char* name;
    Records records;
  } cases[] = {
      {"standard fix altitude", With(standard, 9, "B1101455206350N00006200WA0058000570AA")},
      {"standard fix position", With(standard, 10, "B1101455206360N00006200WA0058000560AA")},
      {"standard serial", With(standard, 0, "AXJQA1234 WXYY")},
      {"miniature pilot", With(miniature, 3, "HFPLTPilot:Bob Example")},
      {"miniature turn point", With(miniature, 16, "C5210000N00010000ETP2")},
      {"miniature fix", With(miniature, 22, "B1101455206350N00006200WA0058500565AA")},
  };
  for (const Case& c : cases) EXPECT_EQ(Validate(c.records).reason, mismatch) << c.name;
}

TEST(ValidateKLMNF, RefusesFilesThatBreakTheLayoutRules) {
  const Records standard = StandardFlight(), miniature = MiniatureFlight();
  auto atLine = [](int line, int pass, const std::string& text) {
    return "Error at file line " + std::to_string(line) + " in pass " + std::to_string(pass) + "\n" + text;
  };
  struct Case {
    const char* name;
    Records records;
    std::string reason;
  } cases[] = {
      {"HFFXA in a standard file", Inserting(standard, 2, "HFFXA100"),
       atLine(3, 2, "Record type is only allowed for traces created by miniature barographs")},
      {"LXJQK in a standard file", Inserting(standard, 7, "LXJQK03"),
       atLine(8, 2, "Record type is only allowed for traces created by miniature barographs")},
      {"HFFXA before HFDTE", Inserting(miniature, 1, "HFFXA100"),
       "Unexpected record typeExpected record starting: HFDTE, HO, HP"},
      {"miniature without HFFXA", With(Without(miniature, 2), 2, "HOPLTPILOT:Ann"), "HFFXA record missing"},
      {"LXJQT among the headers", Inserting(Without(standard, 12), 2, standard[12]),
       "Unexpected record type"
       "Expected record starting: HFFXA, HOPLT, HPPLT, HOGTY, HPGTY,\nHOGID, HPGID, HFDTM, HFRFW, I,\nHO, HP"},
      {"two G records", Inserting(Signed(standard), 14, "G0000000000000000"),
       atLine(15, 2, "Unexpected record after security record")},
      {"1000 s between fixes", With(standard, 11, "B1118255206370N00006220WA0059000570AA"),
       atLine(12, 2, "Record time sequence error")},
      {"15 m in a standard file", With(standard, 8, "B1101355206340N00006190WA0001500550AA"),
       "Altitude (15) not multiple of ten metres"},
      {"revision demanded 07 01", With(standard, 0, "AXJQA1234 WXYZ0701"),
       "This version of VALI-XJQ32 (0622X is incompatible with the specified file.\n"
       "The file requires VALI-XJQ32 version 0701 or later"},
      {"GCN with a position", With(miniature, 21, "B1101405206340N00006190WA0058500555AA"),
       atLine(22, 2, "Lat/long not appropriate to event type")},
      {"wrong LXJQT check byte", With(standard, 12, standard[12].substr(0, 16) + "00"),
       atLine(15, 1, "LXJQT record invalid")},
      {"no LXJQT", Without(standard, 12), "No LXJQT record found"},
      {"no HFDTE", Without(standard, 1), "HDTE record not found"},
      {"camera event", With(standard, 9, "E110145PHO"),
       atLine(10, 2, "Camera event.  No camera compatible Ostrel FRs support IGC security")},
      {"unknown event", With(standard, 9, "E110145XYZ"), atLine(10, 2, "Unrecognised event code")},
      {"fix not at the event's time", With(standard, 10, "B1101465206350N00006200WA0058000560AA"),
       atLine(11, 2, "Time of fix doesn't match previous event record")},
      {"REX 2 D with a valid fix", With(standard, 8, "B1101355206340N00006190WA0058000550AD"),
       atLine(9, 2, "Invalid extended fix validity (REX 2) field")},
      {"no REX", With(standard, 6, "I013638FXA"), atLine(7, 2, "Unrecognised TLC in I record")},
      {"short fix", With(standard, 8, "B1101355206340N00006190WA00580"), atLine(9, 2, "Record too short.")},
      {"task point count", With(miniature, 13, "C260817110135260817000102"),
       atLine(14, 2, "Task turn point count inconsistent with LXJQK record")},
      {"landing text", With(miniature, 18, "C0000000N00000000ELANDING"),
       "Didn't find text string 'LANDING (not defined)' in task record"},
      {"FR type", With(miniature, 9, "HFFTYFRType:Ostrel Avionics,A"),
       atLine(10, 2, "FR type record does not match AXJQ record")},
  };
  for (const Case& c : cases) EXPECT_EQ(Validate(Signed(c.records)).reason, c.reason) << c.name;
}

TEST(ValidateKLMNF, AcceptsAnOldRevisionDemandAndAMidnightRollover) {
  EXPECT_EQ(Validate(Signed(With(StandardFlight(), 0, "AXJQA1234 WXYZ9901"))).reason, "");
  const KDateTime late{{17, 8, 26}, {23, 55, 0}};
  Records night = StandardFlight();
  night[8] = "B2355005206340N00006190WA0058000550AA";
  night[9] = "E000500PEV";
  night[10] = "B0005005206350N00006200WA0058000560AA";
  night[11] = "B0006005206370N00006220WA0059000570AA";
  night[12] = LxjqtRecord(late, 3600);
  EXPECT_EQ(Validate(Signed(night)).reason, "");
}

TEST(ValidateKLMNF, WarnsOfFixesNotRelativeToWgs84) {
  Records flight = StandardFlight();
  flight[5] = "HFDTM101GPSDATUM:OTHER";
  flight[6] = "I013636REX";
  for (size_t i : {8, 10, 11}) flight[i].pop_back();
  Verdict verdict = Validate(Signed(flight));
  EXPECT_EQ(verdict.reason, "");
  const std::vector<std::string> expected = {
      "The following fixes are not recorded as being relative to the WGS84",
      "geodetic datum.  Care should be taken that these fixes are not used",
      "to validate the flight.",
      "",
      "   3 fixes from 17-08-26 11:01:35 UTC to 17-08-26 11:01:55 UTC inclusive."};
  EXPECT_EQ(verdict.warnings, expected);

  flight.erase(flight.begin() + 9, flight.begin() + 12);  // one fix left
  verdict = Validate(Signed(flight));
  EXPECT_EQ(verdict.reason, "");
  ASSERT_EQ(verdict.warnings.size(), 5u);
  EXPECT_EQ(verdict.warnings[4], "   1 fix at     17-08-26 11:01:35 UTC");
}

TEST(KLMNFTime, MovesAcrossDayMonthAndYearBoundaries) {
  KDateTime newYear{{99, 12, 31}, {23, 30, 0}};
  KDateTime moved = MoveBy(newYear, 3600);
  EXPECT_EQ(moved.date.year, 0);
  EXPECT_EQ(moved.date.month, 1);
  EXPECT_EQ(moved.date.day, 1);
  EXPECT_EQ(moved.time.hour, 0);
  EXPECT_EQ(SecondsBetween(moved, newYear), 3600);
  KDateTime leap = MoveBy({{24, 3, 1}, {0, 0, 0}}, -1);
  EXPECT_EQ(leap.date.day, 29);
  EXPECT_EQ(leap.date.month, 2);
}

}  // namespace
