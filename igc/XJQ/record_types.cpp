#include "igc/XJQ/record_types.h"

#include <cstring>

namespace {

enum Requirement { kAny, kBeforeModel, kMiniature };

struct ClassRow {
  const char* prefix;
  int type;  // for "C" and "E" the first of the two subtypes
  Requirement requirement;
  int shortest;
};

// Searched top to bottom: the first prefix with which the line starts decides.
const ClassRow kRows[] = {
    {"B", B, kAny, 36},           {"E", ECGD, kAny, 10},        {"LXJQB", LXJQB, kAny, 14},
    {"LXJQM", LXJQM, kAny, 4},    {"AXJQ", AXJQ, kBeforeModel, 14},
    {"HFDTE", HFDTE, kAny, 11},   {"HFFXA", HFFXA, kMiniature, 8},
    {"HFPLT", HFPLT, kMiniature, 5}, {"HOPLT", HOPLT, kAny, 5}, {"HPPLT", HPPLT, kAny, 5},
    {"HFGTY", HFGTY, kMiniature, 5}, {"HOGTY", HOGTY, kAny, 5}, {"HPGTY", HPGTY, kAny, 5},
    {"HFGID", HFGID, kMiniature, 5}, {"HOGID", HOGID, kAny, 5}, {"HPGID", HPGID, kAny, 5},
    {"HFDTM", HFDTM, kAny, 6},    {"HFRFW", HFRFW, kMiniature, 10},
    {"HFRHW", HFRHW, kMiniature, 10}, {"HFFTY", HFFTY, kMiniature, 25},
    {"HFGPS", HFGPS, kMiniature, 22}, {"HO", HO, kAny, 2},   {"HP", HP, kAny, 2},
    {"I", I, kAny, 3},            {"LXJQK", LXJQK, kMiniature, 7}, {"C", C1, kMiniature, 18},
    {"L   ", LComment, kAny, 4},  {"LXJQ", LXJQ, kAny, 4},  {"G", G, kAny, 1},
};

}  // namespace

tString RecordTypeName(int type) {
  static const char* const kNames[] = {
      "***",   "AXJQ",  "HFDTE", "HFFXA", "HFPLT", "HOPLT", "HPPLT", "HFGTY",
      "HOGTY", "HPGTY", "HFGID", "HOGID", "HPGID", "HFDTM", "HFRFW", "HFRHW",
      "HFFTY", "HFGPS", "HO",    "HP",    "I",     "LXJQK", "C  (subtype 1)",
      "C  (subtype 2)", "E  (CGD)", "E  (Not CGD)", "LXJQB", "LXJQM", "B", "L   ", "LXJQ", "G"};
  return tString(type >= 1 && type <= 31 ? kNames[type] : kNames[0]);
}

int ClassifyLine(const char* line, int model) {
  const ClassRow* row = nullptr;
  for (const ClassRow& r : kRows)
    if (std::strncmp(line, r.prefix, std::strlen(r.prefix)) == 0) {
      row = &r;
      break;
    }
  if (!row) throw tFileError("Unexpected record type");
  if (row->requirement == kBeforeModel && model != kModelUnknown)
    throw tFileError("Record type not allowed when barograph model is known");
  if (row->requirement == kMiniature && model != kModelMiniature)
    throw tFileError("Record type is only allowed for traces created by miniature barographs");
  if (int(std::strlen(line)) < row->shortest) throw tFileError("Record too short.");
  // The shortest lengths guarantee the characters that the subtypes look at.
  if (row->type == C1) return line[8] == 'N' || line[8] == 'S' ? C2 : C1;
  if (row->type == ECGD) return std::strncmp(line + 7, "CGD", 3) == 0 ? ECGD : EOther;
  return row->type;
}

tString ExpectedRecordsText(const int* expected, const int* skipped) {
  tString text("Expected record starting: ");
  int listed = 0;
  for (const int* list : {expected, skipped})
    for (const int* t = list; t && *t; ++t) {
      if (listed > 0) text.AppendChars(listed % 5 == 0 ? ",\n" : ", ");
      text.Append(RecordTypeName(*t));
      ++listed;
    }
  return text;
}
