// The installer as a program: its command line, a run without an install document, and the
// scripted run over the sample install set with a device plugged in during the run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

fs::path Scratch(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string("tessaro_program_") + name + "_" +
                                                       std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(TessaroProgram, BadOptionsPrintTheUsageAndExitWith2) {
  for (const char* args : {"--bogus", "", "--desktop", "--desktop /nonexistent/folder"}) {
    const fs::path out = Scratch("usage");
    EXPECT_EQ(RunCommand(std::string(TESSARO_PROGRAM) + " " + args + " --headless >" + (out / "o").string() + " 2>" +
                  (out / "e").string()),
              2)
        << args;
    EXPECT_FALSE(ReadAll(out / "e").empty()) << args;
    fs::remove_all(out);
  }
}

TEST(TessaroProgram, WithoutInstallDocumentNoWizardRunsAndOnlyTheStartIsLogged) {
  const fs::path root = Scratch("nodoc");
  fs::create_directories(root / "drive_c" / "Temp");
  fs::create_directories(root / "drive_c" / "Setup");
  std::ofstream(root / "drives.conf") << "C=drive_c\nTemp=C:\\Temp\nProgram=C:\\Setup\n";
  const std::string command = std::string(TESSARO_PROGRAM) + " --headless --desktop " + root.string() + " >" +
                              (root / "out").string();
  EXPECT_EQ(RunCommand(command), 1);
  EXPECT_NE(ReadAll(root / "out").find("Failed to load cofiguration file C:\\Setup\\installer.xml"), std::string::npos);
  const std::string log = ReadAll(root / "drive_c" / "Temp" / "Tessaro.log");
  EXPECT_EQ(Count(log, "Tessaro start installation"), 1);
  EXPECT_EQ(Count(log, "Tessaro finish installation"), 0);
  fs::remove_all(root);
}

// The whole wizard: the PC set in the proposed folder, the device set once the device
// folder appears, every page photographed, one start and one finish record.
TEST(TessaroProgram, ScriptedRunInstallsTheSampleSetOnPcAndDevice) {
  const fs::path out = Scratch("wizard");
  ASSERT_EQ(RunCommand(std::string("PLUG_AFTER=2 ") + RUN_WIZARD + " " + TESSARO_PROGRAM + " " + out.string() + " >/dev/null"), 0);
  const fs::path pc = out / "desk" / "drive_c" / "Program Files" / "Sorvane";
  EXPECT_TRUE(fs::exists(pc / "sound" / "gong.wav"));
  EXPECT_TRUE(fs::exists(pc / "Checklists English.txt"));
  EXPECT_TRUE(fs::exists(pc / "Sorvane.ini"));
  EXPECT_TRUE(fs::exists(out / "device" / "qv_Data" / "demo-flight.igc"));
  EXPECT_TRUE(fs::exists(out / "device" / "Windows" / "sorvane_today.dll"));
  for (const char* shot : {"1_welcome.png", "2_agreement.png", "3_agreement_accepted.png", "4_folder.png",
                           "5_install_pc.png", "6_device_absent.png", "7_device_ready.png", "8_finish.png"})
    EXPECT_TRUE(fs::exists(out / "shots" / shot)) << shot;
  const std::string log = ReadAll(out / "Tessaro.log");
  EXPECT_EQ(Count(log, "Tessaro start installation"), 1);
  EXPECT_EQ(Count(log, "Installset Sorvane (5.0 build 5112)"), 1);
  EXPECT_EQ(Count(log, "Tessaro finish installation, return code 12325"), 1);
  fs::remove_all(out);
}

// A device-only set whose device program runs: the install is refused with one message and
// then waits for the user; it does not come back with a new message on every pass of the link.
TEST(TessaroProgram, RefusedDeviceStartAsksOncePerConnection) {
  const fs::path root = Scratch("refused");
  const fs::path desk = root / "desk";
  fs::create_directories(desk / "drive_c" / "Temp");
  fs::create_directories(desk / "drive_c" / "Setup");
  std::ofstream(desk / "drives.conf") << "C=drive_c\nTemp=C:\\Temp\nProgram=C:\\Setup\n";
  std::ofstream(desk / "drive_c" / "Setup" / "installer.xml")
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<InstallDocument><productName>Sorvane</productName>"
         "<version>5</version><keyFilePDA>pSorvane.exe</keyFilePDA>"
         "<Action actionType=\"1\" destType=\"2\"><srcPath>@TMP_INST@\\</srcPath><srcName>a.txt</srcName>"
         "<destPath>\\qv_Prog</destPath></Action></InstallDocument>\n";
  std::ofstream(desk / "drive_c" / "Setup" / "a.txt") << "a";
  fs::create_directories(root / "device" / "Windows");
  fs::create_directories(root / "device" / "My Documents");
  std::ofstream(root / "device" / "processes.txt") << "\\qv_Prog\\pSorvane.exe\n";
  // Welcome, accept the licence, the device page; the refusal box is answered with Enter;
  // several passes of the link go by; then the wizard is cancelled.
  std::ofstream(root / "script.txt") << "tap 855 706\nwait 200\ntap 304 620\nwait 100\ntap 855 706\nwait 3000\n"
                                        "screenshot refused.png\nkey 13\nwait 4000\nscreenshot waiting.png\nkey 27\n";
  const int code = RunCommand(std::string(TESSARO_PROGRAM) + " --desktop " + desk.string() + " --device " +
                              (root / "device").string() + " --script " + (root / "script.txt").string() +
                              " --screenshots " + root.string() + " >/dev/null");
  EXPECT_EQ(code, 3);  // cancelled
  const std::string log = ReadAll(desk / "drive_c" / "Temp" / "Tessaro.log");
  EXPECT_EQ(Count(log, "pSorvane.exe runs on the device, install not started"), 1);
  EXPECT_FALSE(fs::exists(root / "device" / "qv_Prog" / "a.txt"));
  fs::remove_all(root);
}
