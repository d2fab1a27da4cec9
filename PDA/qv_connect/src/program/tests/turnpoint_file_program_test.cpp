// qv_conn run as a program on the pilot's turnpoint file: what a save writes, a file the
// chosen reader refuses, the route editor closed with the stylus, and the screenshot folder.
#include <sstream>

#include "program_fixture.h"

namespace {

using namespace qvprogram;

// Screen positions of the headless 240 x 320 screen.
constexpr const char* kDeclarationPage = "tap 103 283\n";
constexpr const char* kNewRoute = "tap 165 190\n";
constexpr const char* kFileExit = "tap 14 307\ntap 30 286\n";
constexpr const char* kOptions = "tap 14 307\ntap 30 265\n";
constexpr const char* kOptionsOkTap = "tap 12 307\n";
// The route editor: Insert, and in the turnpoint picker the first row and OK.
constexpr const char* kInsertFirstTurnpoint = "tap 150 263\ntap 60 76\ntap 60 263\n";
constexpr const char* kEditRouteOk = "tap 208 263\n";

const char kPilotsFile[] =
    "* the pilot's own file\n"
    "1;00001;Aachen Merzbrueck;5049500N;00611700E;189;AG;122.875;08/26;EDKA;600;3;2;Grass strip\n"
    "1;00002;Bergneustadt;5103117N;00742367E;488;A;123.650;04/22;;590;1;1;Rabbit holes\n"
    "1;00003;Church Tower;4600001N;17959999E;1450;W;;;CT1;0;;0;west of the village\n";

class TurnpointFileProgramTest : public ProgramTest {
 protected:
  Outcome RunSteps(const std::string& steps, std::vector<std::string> more = {}) {
    const fs::path file = root_ / "steps.txt";
    std::ofstream(file) << steps;
    more.insert(more.begin(), {"--script", file.string()});
    return Run("qv_conn", more);
  }
  std::string TurnpointFile() { return ReadBytes(root_ / "qv_Data" / "turnpoint.txt"); }
  std::wstring Settings() { return ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt"); }
  std::wstring Log() { return ReadUtf16(root_ / "qv_Prog" / "qv_conn.log"); }
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
};

// The lines of a pilot's file as the glide computer, an editor or the pilot wrote them: empty
// and set preferences, surfaces and elevations, kind letters of either case, a runway pair
// without a length, coordinates in other forms.
const char kFieldsAsWritten[] =
    "* the pilot's own file\n"
    "1;00001;Velmark;5049500N;00611700E;189;AG;122.875;08/26;EDKA;600;3;;Home\n"
    "1;00002;Bergneustadt;5103117N;00742367E;488;A;123.650;04/22;;590;1;1;Rabbit holes\n"
    "1;00003;Church Tower;4600001N;17959999E;1450;W;;;CT1;0;;0;west of the village\n"
    "1;00004;Col du Mont;4530500N;00600250E;2105;M;;;;;;;\n"
    "1;00005;Maize Field;4512000N;00700000E;;l;;00/18;;;;;after July only\n"
    "1;00006;Gliding Club;4520000N;00710000E;400;ag;122,5;27/09;;8;15;2;\n"
    "1;00007;Old Mill;46 30.500N;010:15:15 E;9999;F;;;;0;5;;\"mill\"\n"
    "1;00008;Pass;4540000N;00720000E;1800;p;;;;;;;\n";

// New route, Enter, Exit, Yes: the save keeps every line of the pilot's file as it was, and
// so does a second save of the file it wrote.
TEST_F(TurnpointFileProgramTest, SavingTwiceKeepsEveryLineOfThePilotsFileAsItWas) {
  std::ofstream(root_ / "qv_Data" / "turnpoint.txt") << kFieldsAsWritten;
  const std::string steps = std::string(kDeclarationPage) + kNewRoute + "key 13\nanswer 6\n" + kFileExit;
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save == 1 ? "first save" : "second save");
    const Outcome run = RunSteps(steps);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string file = TurnpointFile();
    ASSERT_NE(file.find("\n2;"), std::string::npos) << "nothing was saved:\n" << file;
    std::istringstream lines(kFieldsAsWritten);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("1;", 0) == 0) {
        EXPECT_NE(file.find(line + "\n"), std::string::npos) << line << " came back otherwise in\n" << file;
      }
    }
  }
}

// A stop signal while the program asks whether to save a changed route: the question ends
// unanswered, nothing is written over the pilot's file, the log says the changes were not
// saved, and the program ends. The same when the signal comes before the question, with the
// change made and the sheet in front.
struct StopAtTheQuestion {
  const char* name;
  int signal;
  std::string steps;  // after the change; the last takes the picture the signal waits for
};

TEST_F(TurnpointFileProgramTest, AStopSignalEndsTheSaveQuestionUnansweredAndWritesNothing) {
  const fs::path picture = root_ / "before_the_signal.png";
  const std::string shot = "screenshot " + picture.string() + "\n";
  const StopAtTheQuestion cases[] = {
      {"SIGTERM at the exit's question", SIGTERM, std::string(kFileExit) + "waitwindow 60000 Save changes?\n" + shot},
      {"SIGINT at the exit's question", SIGINT, std::string(kFileExit) + "waitwindow 60000 Save changes?\n" + shot},
      {"SIGTERM with the sheet in front", SIGTERM, shot},
  };
  for (const StopAtTheQuestion& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(picture);
    fs::remove(root_ / "qv_Prog" / "qv_conn.log");
    std::ofstream(root_ / "qv_Data" / "turnpoint.txt") << kPilotsFile;
    const fs::path file = root_ / "steps.txt";
    // The script holds the program where it is until the signal comes.
    std::ofstream(file) << kDeclarationPage << kNewRoute << "key 13\n" << c.steps << "wait 600000\n";
    const Outcome run = Run("qv_conn", {"--script", file.string()}, [&] { return fs::exists(picture); }, c.signal);
    EXPECT_EQ(run.exitCode, 128 + c.signal) << run.err;
    if (const char* keep = std::getenv("QV_CONN_KEEP_PICTURES"); keep && fs::exists(picture)) {
      fs::copy_file(picture, fs::path(keep) / ("stop_" + std::to_string(&c - cases) + ".png"),
                    fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(TurnpointFile(), kPilotsFile) << "the pilot's file was written";
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "qv_Data"), fs::directory_iterator()), 1)
        << "a file was saved beside it";
    const std::wstring log = Log();
    EXPECT_NE(log.find(L"the changes to the turnpoints were not saved"), std::wstring::npos) << Narrow(log);
    EXPECT_NE(log.find(L"normal exit qv_connect"), std::wstring::npos) << Narrow(log);
  }
}

// A file that the chosen reader refuses (a SeeYou file whose header is not SeeYou's) is
// reported; the working file, its turnpoints, its reader and the settings stay.
TEST_F(TurnpointFileProgramTest, AFileTheChosenReaderRefusesChangesNothing) {
  std::ofstream(root_ / "qv_Data" / "turnpoint.txt") << kPilotsFile;
  std::ofstream(root_ / "qv_Data" / "alps.cup") << "Title,Code,Country,Latitude,Longitude,Elevation,Style\n"
                                                   "\"Alpha\",\"ALP\",DE,4830.000N,00930.000E,500m,1\n";
  std::string steps = kOptions;
  steps += "tap 211 127\n";                // the turnpoint file's "..."
  steps += "tap 66 49\n";                  // \qv_Data in the folder tree
  steps += "tap 120 282\ntap 60 265\n";    // type row "SeeYou (*.cup)"
  steps += "tap 40 132\ntap 12 307\n";     // alps.cup, OK
  steps += "answer 1\n";                   // the report
  steps += kOptionsOkTap;
  steps += kFileExit;
  const Outcome run = RunSteps(steps);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring settings = Settings();
  EXPECT_EQ(settings.find(L"tp_filter=SeeYou"), std::wstring::npos) << Narrow(settings);
  EXPECT_NE(settings.find(L"tp_file_name=\\qv_Data\\turnpoint.txt\r\n"), std::wstring::npos) << Narrow(settings);
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"\\qv_Data\\alps.cup is not a SeeYou file: the turnpoints of \\qv_Data\\turnpoint.txt stay"),
            std::wstring::npos)
      << Narrow(log);
  EXPECT_EQ(TurnpointFile(), kPilotsFile) << "the working file was written";

  // The next start reads the working file with its own reader.
  ASSERT_EQ(RunSteps("").exitCode, 0);
  const std::wstring again = Log();
  EXPECT_NE(again.find(L"load tp and rte: \\qv_Data\\turnpoint.txt with driver pocketSorvane"), std::wstring::npos)
      << Narrow(again);
  EXPECT_NE(again.find(L"numTp=3"), std::wstring::npos) << Narrow(again);
}

// The glide computer's turnpoint.txt is read and written in its own format whatever type
// was chosen for another file: through the type list where the options show one, or a
// SeeYou reader stored by an earlier run.
struct OwnFormatCase {
  const char* name;
  const char* settings;  // the [common] lines of qv_conn's settings file
  const char* steps;     // before the new route
};

TEST_F(TurnpointFileProgramTest, TheGlideComputersFileKeepsItsFormat) {
  const OwnFormatCase cases[] = {
      // File > Options, the type list, "SeeYou", the options' OK.
      {"type chosen in the options", "", "tap 14 307\ntap 30 265\ntap 150 155\ntap 100 236\ntap 12 307\n"},
      {"SeeYou reader stored", "tp_filter=SeeYou\r\n", ""},
  };
  for (const OwnFormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root_ / "qv_Data" / "turnpoint.txt", std::ios::binary) << kPilotsFile;
    const std::string settings = std::string("\r\n[common]\r\n") + c.settings;
    std::ofstream out(root_ / "qv_Prog" / "qv_conn.ini.txt", std::ios::binary);
    out << "\xFF\xFE";
    for (char ch : settings) out << ch << '\0';
    out.close();
    const std::string steps = std::string(c.steps) + kDeclarationPage + kNewRoute + "key 13\nanswer 6\n" + kFileExit;
    const Outcome run = RunSteps(steps);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string file = TurnpointFile();
    EXPECT_EQ(file.rfind("* pocketSorvane turnpoint file", 0), 0u) << file;
    std::istringstream lines(kPilotsFile);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("1;", 0) == 0) {
        EXPECT_NE(file.find(line + "\n"), std::string::npos) << line << " is not in\n" << file;
      }
    }
    EXPECT_NE(file.find(";Route "), std::string::npos) << "the new route was not saved:\n" << file;
  }
}

// The route editor is closed with the stylus, and the page shows the route as it now is.
TEST_F(TurnpointFileProgramTest, TheRouteEditorClosesWithATapAndThePageShowsTheRoute) {
  std::ofstream(root_ / "qv_Data" / "turnpoint.txt") << kPilotsFile;
  const std::string steps = std::string(kDeclarationPage) + kNewRoute + kInsertFirstTurnpoint + kEditRouteOk +
                            "answer 7\n" + kFileExit;
  const Outcome run = RunSteps(steps);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring log = Log();
  // Four points at one place: a route of no length, named and shown on the page.
  EXPECT_NE(log.find(L"declared route shown: Route 1, 0.0 km"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"normal exit qv_connect"), std::wstring::npos) << Narrow(log);
}

// A screenshot folder that is not there yet is made; one that cannot be made is reported and
// the program exits with 2 before it starts.
TEST_F(TurnpointFileProgramTest, AMissingScreenshotFolderIsMadeAndOneThatCannotBeIsReported) {
  const fs::path missing = root_ / "new" / "shots";
  const Outcome made = RunSteps("screenshot first.png\n", {"--screenshots", missing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_TRUE(fs::exists(missing / "first.png")) << made.err;

  std::ofstream(root_ / "in the way") << "a file";
  const Outcome refused = RunSteps("screenshot first.png\n", {"--screenshots", (root_ / "in the way" / "shots").string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("qv_conn: cannot make the screenshot folder "), std::string::npos) << refused.err;
}

}  // namespace
