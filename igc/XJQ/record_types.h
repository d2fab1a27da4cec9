// Record kinds of the KLMN/F layout rules: the table that maps the start of a line to a
// kind, and the expected-records text of the order errors.
#pragma once

#include "igc/XJQ/tstring.h"

enum RecordType {
  AXJQ = 1, HFDTE, HFFXA, HFPLT, HOPLT, HPPLT, HFGTY, HOGTY, HPGTY, HFGID, HOGID, HPGID,
  HFDTM, HFRFW, HFRHW, HFFTY, HFGPS, HO, HP, I, LXJQK, C1, C2, ECGD, EOther, LXJQB, LXJQM,
  B, LComment, LXJQ, G
};

// Barograph models, learned from the AXJQ record.
enum BarographModel { kModelUnknown = 0, kModelStandard = 1, kModelMiniature = 2 };

// The name under which the expected-records text lists a kind ("***" for no kind).
tString RecordTypeName(int type);

// The kind of a line for a file of the given model. Raises tFileError: "Unexpected record
// type", the two requirement texts, "Record too short.".
int ClassifyLine(const char* line, int model);

// "Expected record starting: " and the names of both lists (each ends with 0), at most five
// names on a line.
tString ExpectedRecordsText(const int* expected, const int* skipped);
