// qv_conn run as a program, scripted, at every place where a read can fail or stop part way
// (the turnpoint file at start, a file chosen on the turnpoint page or in the options, the
// recorder's turnpoints and its declaration), followed by each save or transfer the program
// offers next: the pilot's turnpoint file and the recorder keep what they held.
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>

#include "lx_declared.h"
#include "PDA/qv_connect/src/zan/tests/fake_zs1.h"
#include "PDA/qv_connect/src/zan/zs1_interface.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;

const char kWholeFile[] =
    "* the pilot's own file\n"
    "1;00001;Aachen;5049500N;00611700E;189;AG;122.875;08/26;EDKA;600;3;2;Grass strip\n"
    "1;00002;Bergneustadt;5103117N;00742367E;488;A;123.650;04/22;;590;1;1;Rabbit holes\n"
    "1;00003;Church;4600001N;01759999E;1450;W;;;CT1;0;;0;west of the village\n"
    "1;00004;Dam;4610000N;01000000E;700;W;;;;0;;0;\n"
    "1;00005;Elm;4620000N;01010000E;710;W;;;;0;;0;\n"
    "2;00001;Task;0.0;00001;00003;00004;00002\n";
// Two good lines, a line whose key was damaged, three more lines and a route.
const char kDamagedFile[] =
    "1;00001;Aachen;5049500N;00611700E;189;AG;122.875;08/26;EDKA;600;3;2;Grass strip\n"
    "1;00002;Bergneustadt;5103117N;00742367E;488;A;123.650;04/22;;590;1;1;Rabbit holes\n"
    "l;00003;Church;4600001N;01759999E;1450;W;;;CT1;0;;0;west of the village\n"
    "1;00004;Dam;4610000N;01000000E;700;W;;;;0;;0;\n"
    "1;00005;Elm;4620000N;01010000E;710;W;;;;0;;0;\n"
    "1;00006;Fir;4630000N;01020000E;720;W;;;;0;;0;\n"
    "2;00001;Task;0.0;00001;00004;00005;00002\n";
// What the recorder holds before the run.
const char* const kRecordersOwn[] = {"HOMEFIELD", "RIDGE", "LAKE"};

// Screen positions of the headless 240 x 320 screen. Everything but the recorder's answers
// happens on the user-interface thread, so each step is over when the script takes the next.
constexpr const char* kZs1TpTab = "tap 40 283\n";
constexpr const char* kZs1AirportsTab = "tap 122 283\n";
constexpr const char* kVlTpTab = "tap 147 283\n";
constexpr const char* kPageBrowse = "tap 211 55\n";
constexpr const char* kPageRead = "tap 64 140\n";
constexpr const char* kPageTransfer = "tap 175 140\n";
// \qv_Data in the chooser's tree, its first file (the chosen one), OK.
constexpr const char* kChooseFirstFile = "tap 66 49\ntap 40 132\ntap 12 307\n";
// File > Options, the turnpoint file's "...", \qv_Data, type row "SeeYou (*.cup)", alps.cup,
// OK, and the options' OK.
constexpr const char* kOptionsChooseCup =
    "tap 14 307\ntap 30 265\ntap 211 127\ntap 66 49\ntap 120 282\ntap 60 265\ntap 40 132\ntap 12 307\ntap 12 307\n";
// The options stop the recorder's monitor; once they are closed it starts again and the
// recorder is opened afresh.
constexpr const char* kReopened = "waitlog 60000 CFDRInterface::StartFDRMonitor\nwaitlog 60000 openDevice rt=1\n";
// Declaration page, New, the route editor closed with Enter.
constexpr const char* kNewRoute = "tap 103 283\ntap 165 190\nkey 13\n";
constexpr const char* kReadDeclaration = "tap 103 283\ntap 60 228\nwaitlog 60000 DownloadDeclaration...\n";
constexpr const char* kExit = "tap 14 307\ntap 30 286\n";

enum class Recorder { None, Zs1, Lx };
// What the turnpoint file, the recorder's waypoint sector and its first airport sector hold
// after the run.
enum class FileAfter { Unchanged, ItsLinesAndANewRoute, UnchangedAndSavedBeside };
enum class SetAfter { Untouched, Own, TheFiles };

struct ReadThenSave {
  const char* name;
  Recorder recorder;
  bool damagedFile;    // the turnpoint file at start is kDamagedFile, else kWholeFile
  bool cutReads;       // the recorder's answers to reads are cut (ZS1) or damaged (LX)
  const char* chosen;  // the file in \qv_Data that a choice picks and its reader refuses
  std::string steps;   // the read that fails, then the save or transfer
  FileAfter file;
  SetAfter waypoints;  // ZS1 only
  SetAfter airports;   // ZS1 only
  const char* logged;  // a line the log must hold: the read failed, the pilot was told
};

void PrintTo(const ReadThenSave& c, std::ostream* out) { *out << c.name; }

std::string Connected(const char* driver) { return std::string("waitlog 60000 connected to ") + driver + "\n"; }

const ReadThenSave kCases[] = {
    {"DamagedAtStartThenTransfer", Recorder::Zs1, true, false, nullptr, Connected("ZS1") + kZs1TpTab + kPageTransfer,
     FileAfter::Unchanged, SetAfter::Own, SetAfter::Own, "There are no turnpoints to transfer"},
    {"DamagedAtStartThenAirports", Recorder::Zs1, true, false, nullptr,
     Connected("ZS1") + kZs1AirportsTab + kPageTransfer, FileAfter::Unchanged, SetAfter::Own, SetAfter::Own,
     "There are no turnpoints to transfer"},
    {"DamagedAtStartThenRecorderReadAndExit", Recorder::Zs1, true, false, nullptr,
     Connected("ZS1") + kZs1TpTab + kPageRead + kExit, FileAfter::UnchangedAndSavedBeside, SetAfter::Own, SetAfter::Own,
     "were saved in \\qv_Data\\turnpoint-1.txt"},
    {"DamagedAtStartThenNewRouteAndExit", Recorder::Lx, true, false, nullptr, Connected("LX20") + kNewRoute + kExit,
     FileAfter::UnchangedAndSavedBeside, SetAfter::Untouched, SetAfter::Untouched,
     "were saved in \\qv_Data\\turnpoint-1.txt"},
    {"DamagedAtStartThenDeclarationReadAndExit", Recorder::Lx, true, false, nullptr,
     Connected("LX20") + kReadDeclaration + kExit, FileAfter::UnchangedAndSavedBeside, SetAfter::Untouched,
     SetAfter::Untouched, "were saved in \\qv_Data\\turnpoint-1.txt"},
    {"RefusedPageChoiceThenTransfer", Recorder::Zs1, false, false, "broken.txt",
     Connected("ZS1") + kZs1TpTab + kPageBrowse + kChooseFirstFile + kPageTransfer, FileAfter::Unchanged,
     SetAfter::TheFiles, SetAfter::Own, "Could not load file \\qv_Data\\broken.txt"},
    {"RefusedPageChoiceThenNewRouteAndExit", Recorder::None, false, false, "broken.txt",
     std::string(kVlTpTab) + kPageBrowse + kChooseFirstFile + kNewRoute + kExit, FileAfter::ItsLinesAndANewRoute,
     SetAfter::Untouched, SetAfter::Untouched, "Could not load file \\qv_Data\\broken.txt"},
    {"RefusedOptionsChoiceThenTransfer", Recorder::Zs1, false, false, "alps.cup",
     Connected("ZS1") + kOptionsChooseCup + kReopened + kZs1TpTab + kPageTransfer, FileAfter::Unchanged,
     SetAfter::TheFiles, SetAfter::Own, "is not a SeeYou file"},
    {"RefusedOptionsChoiceThenNewRouteAndExit", Recorder::None, false, false, "alps.cup",
     std::string(kOptionsChooseCup) + kNewRoute + kExit, FileAfter::ItsLinesAndANewRoute, SetAfter::Untouched,
     SetAfter::Untouched, "is not a SeeYou file"},
    {"CutRecorderReadThenTransfer", Recorder::Zs1, false, true, nullptr,
     Connected("ZS1") + kZs1TpTab + kPageRead + kPageTransfer, FileAfter::Unchanged, SetAfter::TheFiles, SetAfter::Own,
     "downloading wp"},
    {"CutRecorderReadThenAirports", Recorder::Zs1, false, true, nullptr,
     Connected("ZS1") + kZs1TpTab + kPageRead + kZs1AirportsTab + kPageTransfer, FileAfter::Unchanged, SetAfter::Own,
     SetAfter::TheFiles, "downloading wp"},
    {"CutRecorderReadThenExit", Recorder::Zs1, false, true, nullptr, Connected("ZS1") + kZs1TpTab + kPageRead + kExit,
     FileAfter::Unchanged, SetAfter::Own, SetAfter::Own, "downloading wp"},
    {"DamagedDeclarationReadThenNewRouteAndExit", Recorder::Lx, false, true, nullptr,
     Connected("LX20") + kReadDeclaration + kNewRoute + kExit, FileAfter::ItsLinesAndANewRoute, SetAfter::Untouched,
     SetAfter::Untouched, "read_block"},
};

// The names in the waypoint records of a ZS1 sector image (blanks at the end dropped).
std::vector<std::string> WaypointNames(const std::vector<uint8_t>& sector, size_t first, size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* r = sector.data() + first + 31 * i;
    if (std::all_of(r, r + 31, [](uint8_t b) { return b == 0; }) || r[0] == 0xFF) continue;
    std::string name;
    for (size_t k = 0; k < 12; ++k) name += ZS1CodeChar(r[k]);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

class ReadThenSaveTest : public ProgramTest, public ::testing::WithParamInterface<ReadThenSave> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    std::ofstream(root_ / "device.conf") << "COM1=" << recorder_.DeviceName() << "\n";
    std::ofstream(root_ / "qv_Data" / "turnpoint.txt", std::ios::binary)
        << (GetParam().damagedFile ? kDamagedFile : kWholeFile);
    // A page saved from a browser, and a SeeYou file whose header is not SeeYou's.
    if (const std::string chosen = GetParam().chosen ? GetParam().chosen : ""; !chosen.empty()) {
      std::ofstream(root_ / "qv_Data" / chosen)
          << (chosen == "alps.cup" ? "Title,Code,Country,Latitude,Longitude,Elevation,Style\n"
                                     "\"Alpha\",\"ALP\",DE,4830.000N,00930.000E,500m,1\n"
                                   : "<html><body>Not found</body></html>\n");
    }
    switch (GetParam().recorder) {
      case Recorder::Zs1:
        StartZs1();
        break;
      case Recorder::Lx:
        StartLx();
        break;
      case Recorder::None:
        break;
    }
  }
  void TearDown() override {
    recorder_.Stop();
    ProgramTest::TearDown();
  }
  void StartZs1() {
    WriteSettings(u"\r\n[common]\r\nFDR=ZS1\r\n");
    std::vector<uint8_t>& sector = zs1_.Sector(CSerIntZS1::kWaypointSector);
    std::fill_n(sector.begin() + CSerIntZS1::kWaypointOffset, CSerIntZS1::kWaypointImageSize, uint8_t(0));
    std::fill_n(sector.begin() + CSerIntZS1::kRouteOffset, CSerIntZS1::kRouteImageSize, uint8_t(0));
    for (size_t i = 0; i < std::size(kRecordersOwn); ++i) {
      CTurnpoint tp;
      tp.m_shortName = CString(kRecordersOwn[i]);
      tp.m_latitude = 47 + 0.1 * double(i);
      tp.m_longitude = 8;
      const ZS1WaypointBytes r = CZS1Interface::EncodeWaypoint(tp);
      std::copy(r.begin(), r.end(), sector.begin() + CSerIntZS1::kWaypointOffset + 31 * std::ptrdiff_t(i));
    }
    std::fill_n(zs1_.Sector(4).begin(), 64, uint8_t(0x42));
    waypointsBefore_ = sector;
    airportsBefore_ = zs1_.Sector(4);
    if (GetParam().cutReads)
      recorder_.SetFault(EveryAnswer(qvtest::FaultKind::Cut, [](const qvtest::Bytes& f) { return f[0] == 4; }));
    recorder_.Start(zs1test::FakeZs1::Framer, [this](const qvtest::Bytes& f) { return zs1_.Answer(f); });
  }
  void StartLx() {
    std::ofstream(root_ / "qv_Prog" / "pSorvane.ini.txt") << "logger_name=Filser\r\n";
    DeclareFivePoints(lx_);
    if (GetParam().cutReads)
      recorder_.SetFault(EveryAnswer(qvtest::FaultKind::Flip, [](const qvtest::Bytes& f) {
        return f.size() > 1 && static_cast<BYTE>(f[1]) == LX_CMD_READ_DECLARATION;
      }));
    lx_.Attach(recorder_);
  }
  // A fault in every answer to the frames `target` accepts, from its second byte on.
  static qvtest::FaultPlan EveryAnswer(qvtest::FaultKind kind, std::function<bool(const qvtest::Bytes&)> target) {
    qvtest::FaultPlan plan;
    plan.kind = kind;
    plan.offset = 1;
    plan.target = std::move(target);
    plan.every = true;
    return plan;
  }
  void WriteSettings(const std::u16string& settings) {
    std::ofstream out(root_ / "qv_Prog" / "qv_conn.ini.txt", std::ios::binary);
    out << "\xFF\xFE";
    for (char16_t c : settings) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
  }
  // A ZS1 sector after the run: as it was, or holding the named records of the pilot's file.
  static void ExpectSet(SetAfter expected, const std::vector<uint8_t>& sector, const std::vector<uint8_t>& before,
                        size_t first, const std::vector<std::string>& files, const char* what) {
    switch (expected) {
      case SetAfter::Untouched:
        break;
      case SetAfter::Own:
        EXPECT_EQ(sector, before) << "the recorder's " << what << " were replaced";
        break;
      case SetAfter::TheFiles:
        EXPECT_EQ(WaypointNames(sector, first, 997), files) << what;
        break;
    }
  }
  std::string Log() {
    const std::wstring log = ReadUtf16(root_ / "qv_Prog" / "qv_conn.log");
    return std::string(log.begin(), log.end());
  }

  qvtest::FakeRecorder recorder_{1};
  zs1test::FakeZs1 zs1_;
  qvtest::FakeLX lx_;
  std::vector<uint8_t> waypointsBefore_, airportsBefore_;
};

TEST_P(ReadThenSaveTest, TheFileAndTheRecorderKeepWhatTheyHeld) {
  const ReadThenSave& c = GetParam();
  // Every message box is answered Yes (an OK box takes it as OK), so that a question that
  // offers to save is taken up whenever the program asks it.
  std::string script;
  for (int i = 0; i < 8; ++i) script += "answer 6\n";
  script += c.steps;
  const fs::path steps = root_ / "steps.txt";
  std::ofstream(steps) << script;
  const Outcome run = Run("qv_conn", {"--script", steps.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string log = Log();
  EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << " is not in the log:\n" << log;
  if (c.damagedFile) {
    EXPECT_NE(log.find("could not be read whole"), std::string::npos) << "the pilot was not told";
  }

  const std::string file = ReadBytes(root_ / "qv_Data" / "turnpoint.txt");
  const fs::path beside = root_ / "qv_Data" / "turnpoint-1.txt";
  switch (c.file) {
    case FileAfter::Unchanged:
      EXPECT_EQ(file, c.damagedFile ? kDamagedFile : kWholeFile);
      EXPECT_FALSE(fs::exists(beside));
      break;
    case FileAfter::UnchangedAndSavedBeside: {
      EXPECT_EQ(file, kDamagedFile) << "the file that did not load whole was written over";
      ASSERT_TRUE(fs::exists(beside));
      const std::string saved = ReadBytes(beside);
      EXPECT_TRUE(saved.find("\n1;") != std::string::npos || saved.find("\n2;") != std::string::npos)
          << "nothing was saved beside it:\n"
          << saved;
      break;
    }
    case FileAfter::ItsLinesAndANewRoute: {
      std::istringstream lines(kWholeFile);
      for (std::string line; std::getline(lines, line);)
        if (line.rfind("1;", 0) == 0) {
          EXPECT_NE(file.find(line + "\n"), std::string::npos) << line << " is lost:\n" << file;
        }
      EXPECT_NE(file.find("\n2;00001;Task;"), std::string::npos) << file;
      EXPECT_NE(file.find(";Route "), std::string::npos) << "the new route was not saved:\n" << file;
      break;
    }
  }
  if (c.recorder != Recorder::Zs1) return;
  ExpectSet(c.waypoints, zs1_.Sector(CSerIntZS1::kWaypointSector), waypointsBefore_, CSerIntZS1::kWaypointOffset,
            {"AACHEN", "BERGNEUSTADT", "CHURCH", "DAM", "ELM"}, "waypoints");
  ExpectSet(c.airports, zs1_.Sector(4), airportsBefore_, 31, {"AACHEN", "BERGNEUSTADT"}, "airports");
}

// What the pilot sees after a damaged file at start: the message over the sheet, and the
// transfer refused with its own message.
class DamagedFileMessagesTest : public ReadThenSaveTest {};

TEST_P(DamagedFileMessagesTest, ThePilotIsToldAtStartAndWhenTheTransferIsRefused) {
  std::string script = "waitwindow 60000 could not be read whole\nscreenshot start.png\nkey 13\n";
  script += Connected("ZS1") + kZs1TpTab + kPageTransfer;
  script += "waitwindow 60000 There are no turnpoints to transfer\nscreenshot refused.png\nkey 13\n";
  const fs::path steps = root_ / "steps.txt";
  std::ofstream(steps) << script;
  const Outcome run = Run("qv_conn", {"--script", steps.string(), "--screenshots", root_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  if (const char* keep = std::getenv("QV_CONN_KEEP_PICTURES")) {
    for (const char* picture : {"start.png", "refused.png"})
      fs::copy_file(root_ / picture, fs::path(keep) / picture, fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(zs1_.Sector(CSerIntZS1::kWaypointSector), waypointsBefore_);
}

INSTANTIATE_TEST_SUITE_P(ZS1, DamagedFileMessagesTest, ::testing::Values(kCases[0]),
                         [](const ::testing::TestParamInfo<ReadThenSave>&) { return std::string("DamagedAtStart"); });

INSTANTIATE_TEST_SUITE_P(EveryFailedRead, ReadThenSaveTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReadThenSave>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
