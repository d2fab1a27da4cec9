// The turnpoint file the recorder-link program saves is the one the glide computer reads at
// start-up: every point it writes reads back equal in the recorder-link program's own reader
// and in the waypoint store, field by field; and a pilot's file it reads and saves again
// keeps its lines as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/data/fdr_database.h"
#include "navdata_fake_links.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/turnpoint_file_guard.h"
#include "pocket/flight/waypoint_store.h"
#include "task_fakes.h"

namespace {

using navtest::Deg;

struct SavedPoint {
  const wchar_t* name;
  double latitude, longitude;  // degrees, whole thousandths of a minute
  int elevation;
  int type;
  const wchar_t* frequency;
  int runwayDirection;  // degrees
  int runwayLength;
  int surface;
  int preference;
  const wchar_t* code;
  const wchar_t* comment;
  // What the glide computer makes of it.
  int kind, subKind;
  int kilohertz;  // above 100 MHz
  int surfaceCode;
};

const SavedPoint kSavedPoints[] = {
    {L"Bergneustadt", 51 + 3.117 / 60, 7 + 42.367 / 60, 488, TP_TYPE_AIRFIELD, L"123.650", 40, 590, 1, 1, L"",
     L"Rabbit holes", kWaypointAirport, 0, 23650, 1},
    {L"Dahlemer Binz", 50 + 24.333 / 60, 6 + 31.75 / 60, 578, TP_TYPE_GLIDER_SITE, L"122.425", 60, 800, 0, 0, L"DB",
     L"", kWaypointAirport, 1, 22425, 0},
    {L"Maize Field", -(33 + 12.345 / 60), -(70 + 1.5 / 60), 12, TP_TYPE_OUTLANDING, L"", 270, 300, 3, 2, L"F12",
     L"after July only", kWaypointLandingField, 0, 0, 3},
    {L"Church Tower", 46 + 0.001 / 60, 179 + 59.999 / 60, 1450, TP_TYPE_TURNPOINT, L"", 0, 0, TP_SURFACE_UNKNOWN, 0,
     L"CT1", L"west of the village", kWaypointTurnpoint, 0, 0, 15},
    {L"Col du Mont", 45 + 30.5 / 60, 6 + 0.25 / 60, 2105, TP_TYPE_PASS, L"", 0, 0, TP_SURFACE_UNKNOWN, 1, L"", L"",
     kWaypointPass, 0, 0, 15},
    {L"City Airport", 48 + 21.123 / 60, 11 + 47.456 / 60, 453, TP_TYPE_AIRPORT, L"118.100", 80, 4000, 0, 3, L"EDDM",
     L"tower", kWaypointAirport, 4, 18100, 0},
    {L"Microlight Strip", 47 + 1.0 / 60, 8 + 2.0 / 60, 410, TP_TYPE_ULTRALIGHT, L"123.425", 250, 0, 3, 0, L"", L"",
     kWaypointAirport, 7, 23425, 3},
    {L"Army Base", 49 + 0.5 / 60, 9 + 0.5 / 60, 300, TP_TYPE_AIRPORT_MIL, L"122.100", 170, 2400, 0, 1, L"", L"PPR",
     kWaypointAirport, 6, 22100, 0},
};

class RecorderLinkTurnpointFileTest : public coretest::RecordingDeviceTest {
 protected:
  navtest::FakeLinks links;
};

TEST_F(RecorderLinkTurnpointFileTest, EveryPointSavedReadsBackEqualInBothPrograms) {
  {
    CFDRDatabase saved;
    for (const SavedPoint& p : kSavedPoints) {
      TurnpointPtr t(new CTurnpoint);
      t->m_name = p.name;
      t->m_latitude = p.latitude;
      t->m_longitude = p.longitude;
      t->m_elevation = p.elevation;
      t->m_type = p.type;
      t->m_frequency = p.frequency;
      t->m_runwayDirection = p.runwayDirection;
      t->m_runwayLength = p.runwayLength;
      t->m_runwaySurface = p.surface;
      t->m_auxCode = p.preference;
      t->m_code = p.code;
      t->m_description = p.comment;
      ASSERT_TRUE(saved.AddTurnpoint(t, true));
    }
    ASSERT_TRUE(saved.Save(L"\\qv_Data\\turnpoint.txt"));
  }

  CFDRDatabase again;
  ASSERT_TRUE(again.Load(L"\\qv_Data\\turnpoint.txt"));
  ASSERT_EQ(again.GetTurnpointCount(), int(std::size(kSavedPoints)));
  auto store = std::make_unique<CWaypoint>();
  store->Load(L"turnpoint.txt", FALSE);
  ASSERT_EQ(store->GetCount(), int(std::size(kSavedPoints)));

  for (const SavedPoint& p : kSavedPoints) {
    const CString name(p.name);
    const TurnpointPtr t = again.FindTurnpointByName(name);
    ASSERT_FALSE(t.IsNull()) << name.Str();
    EXPECT_NEAR(t->m_latitude, p.latitude, 1e-9) << name.Str();
    EXPECT_NEAR(t->m_longitude, p.longitude, 1e-9) << name.Str();
    EXPECT_EQ(t->m_elevation, p.elevation) << name.Str();
    EXPECT_EQ(t->m_type, p.type) << name.Str();
    EXPECT_EQ(t->m_frequency, CString(p.frequency)) << name.Str();
    EXPECT_EQ(t->m_runwayDirection, p.runwayDirection) << name.Str();
    EXPECT_EQ(t->m_runwayLength, p.runwayLength) << name.Str();
    EXPECT_EQ(t->m_runwaySurface, p.surface) << name.Str();
    EXPECT_EQ(t->m_auxCode, p.preference) << name.Str();
    EXPECT_EQ(t->m_code, CString(p.code)) << name.Str();
    EXPECT_EQ(t->m_description, CString(p.comment)) << name.Str();

    const SWaypoint* w = nullptr;
    for (int i = 0; i < store->GetCount(); ++i)
      if ((*store)[i].name == name) w = &(*store)[i];
    ASSERT_NE(w, nullptr) << name.Str();
    EXPECT_NEAR(w->latitude, Deg(p.latitude), 1e-6) << name.Str();
    EXPECT_NEAR(w->longitude, Deg(p.longitude), 1e-6) << name.Str();
    EXPECT_EQ(w->elevation, p.elevation) << name.Str();
    EXPECT_EQ(w->kind, p.kind) << name.Str();
    EXPECT_EQ(w->subKind, p.subKind) << name.Str();
    EXPECT_EQ(w->frequency, p.kilohertz) << name.Str();
    if (p.runwayDirection != 0 || p.runwayLength > 0) {
      EXPECT_NEAR(w->runwayDirection, Deg(p.runwayDirection), 1e-6) << name.Str();
    } else {
      EXPECT_EQ(w->runwayDirection, -1.0f) << name.Str();
    }
    EXPECT_EQ(w->runwayLength, p.runwayLength) << name.Str();
    EXPECT_EQ(w->runwayCodes & 0x0f, p.surfaceCode) << name.Str();
    EXPECT_EQ(w->runwayCodes >> 4, p.preference) << name.Str();
    EXPECT_EQ(w->code, CString(p.code)) << name.Str();
    EXPECT_EQ(w->comment, CString(p.comment)) << name.Str();
  }
}

// The pilot's lines, each as the glide computer, an editor or the pilot wrote it: what the
// recorder-link program's reader makes of a field must not change how it is written back.
struct PilotsLine {
  const char* what;
  const char* line;
};

const PilotsLine kPilotsLines[] = {
    {"empty preference", "1;00001;Velmark;5049500N;00611700E;189;AG;122.875;08/26;EDKA;600;3;;Home"},
    {"preference 0", "1;00002;Pref Zero;5049500N;00611700E;189;A;122.875;08/26;;600;3;0;"},
    {"preference 2", "1;00003;Pref Two;5049500N;00611700E;189;A;;08/26;;600;1;2;"},
    {"empty surface", "1;00004;No Surface;5049500N;00611700E;189;A;;08/26;;600;;1;"},
    {"surface 5", "1;00005;Surface Five;5049500N;00611700E;189;A;;08/26;;600;5;;"},
    {"surface 15", "1;00006;Surface None;5049500N;00611700E;189;A;;08/26;;600;15;;"},
    {"empty elevation: the terrain's", "1;00007;No Elevation;4600000N;01000000E;;W;;;;;;;"},
    {"elevation 9999: the terrain's", "1;00008;Elevation 9999;4600000N;01000000E;9999;W;;;;;;;"},
    {"runway 00/18 without a length", "1;00009;North South;4600000N;01000000E;400;L;;00/18;;;;;"},
    {"runway 18/36", "1;00010;Runway 18 36;4600000N;01000000E;400;L;;18/36;;300;;;"},
    {"runway of four characters", "1;00011;Runway 9 27;4600000N;01000000E;400;L;;9/27;;300;;;"},
    {"runway length of one character", "1;00012;Short Length;4600000N;01000000E;400;L;;27/09;;8;;;"},
    {"frequency with a comma", "1;00013;Comma;4600000N;01000000E;400;A;122,5;;;;;;"},
    {"comment in quotes", "1;00014;Quoted;4600000N;01000000E;400;W;;;;0;;;\"the old mill\""},
    {"lower-case hemispheres", "1;00015;Lower Hemispheres;4600000s;01000000w;400;W;;;;0;;;"},
    {"latitude in degrees and minutes", "1;00016;Spaced;46 30.500N;010 15.250E;400;W;;;;0;;;"},
    {"latitude in decimal degrees", "1;00017;Decimal;46,5;10,25;400;W;;;;0;;;"},
    {"no kind letters", "1;00018;No Kind;4600000N;01000000E;400;;;;;0;;;"},
};

// Every kind letter, upper and lower case, with and without a landing site's class letter.
const char* const kKindLetters[] = {"W", "w", "T", "t", "L", "l", "P", "p", "M", "m", "F", "f", "X",
                                    "A", "a", "AB", "ab", "AC", "ac", "AG", "ag", "Ag", "aG", "AH", "ah",
                                    "AI", "ai", "AM", "am", "AP", "ap", "AS", "as", "AU", "au", "AX", "ax"};

std::vector<std::string> PilotsFileLines() {
  std::vector<std::string> lines;
  for (const PilotsLine& c : kPilotsLines) lines.push_back(c.line);
  int number = 100;
  for (const char* letters : kKindLetters) {
    const std::string n = std::to_string(number++);
    lines.push_back("1;00" + n + ";Kind " + letters + " " + n + ";4700000N;00800000E;500;" + letters + ";;;;0;;;");
  }
  return lines;
}

const SWaypoint* Named(const CWaypoint& store, const CString& name) {
  for (int i = 0; i < store.GetCount(); ++i)
    if (store[i].name == name) return &store[i];
  return nullptr;
}

TEST_F(RecorderLinkTurnpointFileTest, APilotsFileSavedAgainKeepsItsLinesAndReadsTheSameInTheGlideComputer) {
  links.terrain = 321;  // so that an elevation taken from the terrain is not 0
  const std::vector<std::string> lines = PilotsFileLines();
  std::string pilots = "* the pilot's own file\n";
  for (const std::string& line : lines) pilots += line + "\n";
  coretest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", pilots);
  auto before = std::make_unique<CWaypoint>();
  before->Load(L"turnpoint.txt", FALSE);
  ASSERT_EQ(before->GetCount(), int(lines.size()));

  {
    CFDRDatabase database;
    ASSERT_TRUE(database.Load(L"\\qv_Data\\turnpoint.txt"));
    database.SetModified();  // as a route made in the program does
    ASSERT_TRUE(database.Save(L"\\qv_Data\\turnpoint.txt"));
  }
  const std::string saved = coretest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt");
  auto after = std::make_unique<CWaypoint>();
  after->Load(L"turnpoint.txt", FALSE);
  ASSERT_EQ(after->GetCount(), int(lines.size()));

  for (const std::string& line : lines) {
    EXPECT_NE(saved.find("\n" + line + "\n"), std::string::npos) << line << " came back otherwise in\n" << saved;
    const CString name(std::wstring(line.begin() + 8, line.begin() + long(line.find(';', 8))));
    const SWaypoint* was = Named(*before, name);
    const SWaypoint* is = Named(*after, name);
    ASSERT_NE(was, nullptr) << line;
    ASSERT_NE(is, nullptr) << line;
    EXPECT_EQ(is->number, was->number) << line;
    EXPECT_EQ(is->turnpoint, was->turnpoint) << line;
    EXPECT_EQ(is->code, was->code) << line;
    EXPECT_EQ(is->comment, was->comment) << line;
    EXPECT_EQ(is->latitude, was->latitude) << line;
    EXPECT_EQ(is->longitude, was->longitude) << line;
    EXPECT_EQ(is->elevation, was->elevation) << line;
    EXPECT_EQ(is->kind, was->kind) << line;
    EXPECT_EQ(is->subKind, was->subKind) << line;
    EXPECT_EQ(is->kindLetters, was->kindLetters) << line;
    EXPECT_EQ(is->frequency, was->frequency) << line;
    EXPECT_EQ(is->runwayDirection, was->runwayDirection) << line;
    EXPECT_EQ(is->runwayCodes, was->runwayCodes) << line;
    EXPECT_EQ(is->runwayLength, was->runwayLength) << line;
  }
}

// The other way: what the glide computer writes back, with the kind letters it read and the
// lines it could not read, reads in the recorder-link program, and what that program saves
// of it reads in the glide computer again.
TEST_F(RecorderLinkTurnpointFileTest, WhatTheGlideComputerKeepsReadsInBothPrograms) {
  const struct {
    const char* letters;  // as in the file
    const char* written;  // as written back
    int type;             // the recorder-link program's type
  } kinds[] = {
      {"AG", "AG", TP_TYPE_GLIDER_SITE}, {"AX", "AX", TP_TYPE_AIRFIELD}, {"A", "A", TP_TYPE_AIRFIELD},
      {"AM", "AM", TP_TYPE_AIRPORT_MIL}, {"L", "L", TP_TYPE_OUTLANDING}, {"T", "T", TP_TYPE_TURNPOINT},
      {"WB", "WB", TP_TYPE_TURNPOINT},   {"P", "P", TP_TYPE_PASS},        {"", "W", TP_TYPE_TURNPOINT},
  };
  std::string file = "* the club's points\r\n";
  for (size_t i = 0; i < std::size(kinds); ++i) {
    char line[120];
    std::snprintf(line, sizeof line, "1;%05d;Kind %zu;47%02d000N;011%02d000E;500;%s;;;;0;;;\r\n", int(i + 1), i,
                  int(i), int(i), kinds[i].letters);
    file += line;
  }
  const std::string unread = "1;00030;Alpha Field;4748.500N;01116.000E;900;AG;122.500;;;;;;";
  file += unread + "\r\n2;00001;Tour;0.0;00001;00001;00002;00006;00001;00001\r\n";
  coretest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", file);

  tasktest::RecordingTaskLinks taskLinks;
  SetTaskLinks(&taskLinks);
  auto tasks = std::make_unique<CTasks>();
  pgTasks = tasks.get();
  ForgetTurnpointFileToKeep();
  gWaypoint.BeginFile(TRUE);
  gWaypoint.Load(L"turnpoint.txt", FALSE);
  tasks->ReadRoutes(L"turnpoint.txt");
  gWaypoint.SortAndMerge();
  ASSERT_EQ(tasks->tasks[1].count, 4);
  ASSERT_TRUE(WriteTurnpointFile());
  pgTasks = nullptr;
  SetTaskLinks(nullptr);
  const std::string written = coretest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt");
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const std::string name = ";Kind " + std::to_string(i) + ";";
    const size_t at = written.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_EQ(written.substr(at + name.size() + 23, std::strlen(kinds[i].written) + 1), std::string(kinds[i].written) + ";")
        << written.substr(at, 60);
  }
  EXPECT_NE(written.find("\r\n" + unread + "\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\n* the club's points\r\n"), std::string::npos);

  // The recorder-link program takes the file whole (the kept line as well: it reads its
  // position in its own way) and the task.
  CFDRDatabase linked;
  ASSERT_TRUE(linked.Load(L"\\qv_Data\\turnpoint.txt"));
  EXPECT_EQ(linked.GetTurnpointCount(), int(std::size(kinds)) + 1);
  EXPECT_EQ(linked.GetRouteCount(), 1);
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const TurnpointPtr t = linked.FindTurnpointByName(CString(("Kind " + std::to_string(i)).c_str()));
    ASSERT_FALSE(t.IsNull()) << i;
    EXPECT_EQ(t->m_type, kinds[i].type) << kinds[i].letters;
  }
  // And what it writes of it (another file: an unchanged database is not written again)
  // reads in the glide computer with every point of its kind.
  ASSERT_TRUE(linked.Save(L"\\qv_Data\\linked.txt"));
  gWaypoint.BeginFile(TRUE);
  gWaypoint.Load(L"linked.txt", FALSE);
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const CString name(("Kind " + std::to_string(i)).c_str());
    int found = -1;
    for (int r = 0; r < gWaypoint.GetCount(); ++r)
      if (gWaypoint[r].name == name) found = r;
    ASSERT_GE(found, 0) << i;
    uint8_t subKind = 0;
    EXPECT_EQ(gWaypoint[found].kind, WaypointKindOfLetters(kinds[i].written, subKind)) << kinds[i].letters;
    EXPECT_EQ(gWaypoint[found].subKind, subKind) << kinds[i].letters;
  }
  gWaypoint.BeginFile(TRUE);
}

}  // namespace
