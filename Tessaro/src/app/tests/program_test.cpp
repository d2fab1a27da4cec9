// The installer as a program: its command line, a run without an install document, and the
// scripted runs over the sample install set (whole, PC side only, device side only, and onto
// a storage card) with a device plugged in during the run.
#include <gtest/gtest.h>

#include <fstream>

#include "Tessaro/src/app/tests/wizard_run.h"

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
  const WizardRun run("wizard", "PLUG_AFTER=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const fs::path pc = run.Pc() / "Program Files" / "Sorvane";
  EXPECT_TRUE(fs::exists(pc / "sound" / "gong.wav"));
  EXPECT_TRUE(fs::exists(pc / "Checklists English.txt"));
  EXPECT_TRUE(fs::exists(pc / "Sorvane.ini"));
  EXPECT_TRUE(fs::exists(run.Device() / "qv_Data" / "demo-flight.igc"));
  EXPECT_TRUE(fs::exists(run.Device() / "Windows" / "sorvane_today.dll"));
  // The set's shortcut for all users, in the start menu's program folder of all users.
  EXPECT_TRUE(fs::exists(run.Pc() / "Users" / "All Users" / "Start Menu" / "Programs" / "Sorvane.lnk"));
  EXPECT_EQ(Count(run.log, "not made"), 0);
  // Records name their units, not their source files.
  for (const char* unit : {" - Tessaro (", " - instdoc (", " - qvrapi ("}) EXPECT_GT(Count(run.log, unit), 0) << unit;
  EXPECT_EQ(Count(run.log, ".cpp ("), 0);
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "folder", "install PC",
                                                              "install device", "finish"}));
  run.ExpectShots({"1_welcome.png", "2_agreement.png", "3_agreement_accepted.png", "4_folder.png", "5_install_pc.png",
                   "6_device_absent.png", "7_device_ready.png", "8_finish.png"});
  run.ExpectOneStartAndFinish();
}

// The sample set without its device actions: no device page, nothing on the device.
TEST(TessaroProgram, ScriptedRunOfThePcSideInstallsOnlyOnThePc) {
  const WizardRun run("pc", "SET=pc PLUG_AFTER=0", "wizard-run-pc.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const fs::path pc = run.Pc() / "Program Files" / "Sorvane";
  EXPECT_TRUE(fs::exists(pc / "sound" / "gong.wav"));
  EXPECT_TRUE(fs::exists(pc / "Sorvane.ini"));
  EXPECT_FALSE(fs::exists(run.Device() / "qv_Data"));
  EXPECT_FALSE(fs::exists(run.Device() / "Windows" / "sorvane_today.dll"));
  EXPECT_EQ(PagesShown(run.output),
            (std::vector<std::string>{"welcome", "agreement", "folder", "install PC", "finish"}));
  run.ExpectShots({"1_welcome.png", "2_agreement.png", "3_folder.png", "4_install_pc.png", "5_finish.png"});
  run.ExpectOneStartAndFinish();
  EXPECT_EQ(Count(run.log, "preparePDASetup START"), 0);
}

// The sample set without its PC actions, installed on the device's main memory (the
// roomiest store of a device without cards): no folder and PC pages, nothing on the PC.
TEST(TessaroProgram, ScriptedRunOfTheDeviceSideInstallsOnlyOnTheDevice) {
  const WizardRun run("device", "SET=device PLUG_AFTER=0", "wizard-run-device.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(run.Device() / "qv_Data" / "demo-flight.igc"));
  EXPECT_TRUE(fs::exists(run.Device() / "Windows" / "sorvane_today.dll"));
  EXPECT_FALSE(fs::exists(run.Pc() / "Program Files" / "Sorvane"));
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "install device", "finish"}));
  run.ExpectShots({"1_welcome.png", "2_agreement.png", "3_device_ready.png", "4_finish.png"});
  run.ExpectOneStartAndFinish();
  EXPECT_EQ(Count(run.log, "preparePDASetup START"), 1);
}

// A device with a storage card that has more room than the main memory: the card is the
// proposed data target, and the files meant for the card land in its folder while the
// program files stay in main memory.
TEST(TessaroProgram, ScriptedRunPutsTheCardFilesOnTheRoomiestStorageCard) {
  const WizardRun run("card", "SET=device PLUG_AFTER=0 CARD='Storage Card'", "wizard-run-device.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(run.Device() / "Storage Card" / "qv_Data" / "demo-flight.igc"));
  EXPECT_FALSE(fs::exists(run.Device() / "qv_Data"));
  EXPECT_TRUE(fs::exists(run.Device() / "Windows" / "sorvane_today.dll"));
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "install device", "finish"}));
  run.ExpectShots({"3_device_ready.png", "4_finish.png"});
  run.ExpectOneStartAndFinish();
  EXPECT_EQ(Count(run.log, "memory status \\Storage Card="), 1);
}

// The same device with a card reader on the PC: the user opens the target list and chooses
// the PC's drive; the card files land there, as they would lie on the card, and nothing of
// the set reaches the device.
TEST(TessaroProgram, ScriptedRunPutsTheCardFilesOnAChosenRemovableDriveOfThePc) {
  const WizardRun run("removable", "SET=device PLUG_AFTER=0 CARD='Storage Card' REMOVABLE=E",
                      "wizard-run-targets.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(run.out / "desk" / "drive_e" / "qv_Data" / "demo-flight.igc"));
  EXPECT_FALSE(fs::exists(run.Device() / "Storage Card" / "qv_Data"));
  EXPECT_FALSE(fs::exists(run.Device() / "Windows" / "sorvane_today.dll"));
  EXPECT_EQ(Count(run.log, "START copy files PDA"), 0);
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "install device", "finish"}));
  run.ExpectShots({"3_device_ready.png", "3_targets_open.png", "3_target_chosen.png", "4_finish.png"});
  run.ExpectOneStartAndFinish();
}

// A PC without the handheld link software can never reach a device: the device page is
// refused with the warning, instead of waiting for a device with Install greyed, and nothing
// is copied anywhere. The last page (its script waits for the words) and the exit status say
// that nothing was installed.
TEST(TessaroProgram, WithoutTheLinkSoftwareTheDevicePageWarnsAndIsRefused) {
  const WizardRun run("no_rapi", "SET=device PLUG_AFTER=0 RAPI=absent", "wizard-run-no-link-software.txt");
  EXPECT_EQ(run.exitCode, 6) << run.output << run.errors;
  EXPECT_EQ(Count(run.log, "rapi.dll not loaded, device page refused"), 1);
  EXPECT_EQ(Count(run.log, "START copy files"), 0);
  EXPECT_EQ(Count(run.log, "PC part none, PDA part not installed"), 1);
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "finish"}));
  EXPECT_FALSE(fs::exists(run.Device() / "qv_Data"));
  run.ExpectShots({"3_no_link_software.png", "4_after_warning.png"});
}

// The whole set on the same PC: the PC part is installed, the device page is refused, and the
// last page and the exit status say that only the PC part was installed.
TEST(TessaroProgram, WithoutTheLinkSoftwareOnlyThePcPartIsInstalledAndSaidSo) {
  const WizardRun run("pc_part_only", "PLUG_AFTER=0 RAPI=absent", "wizard-run-pc-part-only.txt");
  EXPECT_EQ(run.exitCode, 7) << run.output << run.errors;
  EXPECT_TRUE(fs::exists(run.Pc() / "Program Files" / "Sorvane" / "Sorvane.ini"));
  EXPECT_FALSE(fs::exists(run.Device() / "qv_Data"));
  EXPECT_EQ(Count(run.log, "PC part installed, PDA part not installed"), 1);
  EXPECT_EQ(PagesShown(run.output),
            (std::vector<std::string>{"welcome", "agreement", "folder", "install PC", "finish"}));
  run.ExpectShots({"finish.png"});
}

// The device's main memory has more room than the helper can tell in 32 bits: it is offered
// with its size unknown in the page's language (the script waits for the German words in the
// opened list), never as "4.00 GB", and the card, whose size is known, is proposed.
TEST(TessaroProgram, MainMemoryOfUnknownSizeIsNotProposedForItsSize) {
  const WizardRun run("unknown_size", "SET=device PLUG_AFTER=0 CARD='Storage Card' MAIN_FREE=8589934592",
                      "wizard-run-unknown-size.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_EQ(Count(run.log, "memory status \\=unknown"), 1);
  EXPECT_TRUE(fs::exists(run.Device() / "Storage Card" / "qv_Data" / "demo-flight.igc"));
  EXPECT_FALSE(fs::exists(run.Device() / "qv_Data"));
  run.ExpectShots({"3_targets_open.png", "4_finish.png"});
}

// No device at all, but a card in the PC's reader: the reader is offered, Next is open and
// the card files land on it.
TEST(TessaroProgram, WithoutADeviceTheCardFilesGoToARemovableDrive) {
  const fs::path root = Scratch("reader");
  const fs::path desk = root / "desk";
  fs::create_directories(desk / "drive_c" / "Temp");
  fs::create_directories(desk / "drive_c" / "Setup");
  fs::create_directories(desk / "drive_e");
  std::ofstream(desk / "drives.conf") << "C=drive_c\nE=drive_e\ntype.E=removable\nTemp=C:\\Temp\n"
                                         "Program=C:\\Setup\n";
  std::ofstream(desk / "drive_c" / "Setup" / "a.igc") << "a";
  std::ofstream(desk / "drive_c" / "Setup" / "installer.xml")
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<InstallDocument><productName>Sorvane</productName>"
         "<version>5</version><Action actionType=\"1\" destType=\"2\"><srcPath>@TMP_INST@\\</srcPath>"
         "<srcName>a.igc</srcName><destPath>@MEMORYCARD@\\qv_Data\\</destPath></Action></InstallDocument>\n";
  std::ofstream(root / "script.txt") << "wait 300\ntap 855 706\nwait 200\ntap 304 620\nwait 100\ntap 855 706\n"
                                        "wait 2500\nscreenshot reader.png\ntap 855 706\nwait 1000\ntap 855 706\n";
  const int code = RunCommand(std::string(TESSARO_PROGRAM) + " --desktop " + desk.string() + " --script " +
                              (root / "script.txt").string() + " --screenshots " + root.string() + " >" +
                              (root / "out.txt").string());
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(desk / "drive_e" / "qv_Data" / "a.igc"));
  EXPECT_EQ(PagesShown(ReadAll(root / "out.txt")),
            (std::vector<std::string>{"welcome", "agreement", "install device", "finish"}));
  EXPECT_TRUE(fs::exists(root / "reader.png"));
  fs::remove_all(root);
}

// The folder page of an update: the search walks the fixed drives only (the removable D:
// holds an old copy and comes first) and proposes the first folder that holds the key file,
// the deepest first; the folder dialog opens on the proposed folder, a cancelled dialog
// keeps the folder, a chosen one replaces it, and the PC files land there.
TEST(TessaroProgram, FolderPageSearchesTheFixedDrivesAndBrowses) {
  const fs::path root = Scratch("folder");
  const fs::path desk = root / "desk";
  for (const char* folder : {"drive_c/Temp", "drive_c/Setup", "drive_d/Old/Sorvane", "drive_e/Apps/Sorvane/Backup"})
    fs::create_directories(desk / folder);
  std::ofstream(desk / "drives.conf") << "C=drive_c\nD=drive_d\ntype.D=removable\nE=drive_e\nTemp=C:\\Temp\n"
                                         "Program=C:\\Setup\n";
  for (const char* keyFile : {"drive_d/Old/Sorvane", "drive_e/Apps/Sorvane", "drive_e/Apps/Sorvane/Backup"})
    std::ofstream(desk / keyFile / "Sorvane.ini") << "[Paths]\n";
  std::ofstream(desk / "drive_c" / "Setup" / "a.txt") << "a";
  std::ofstream(desk / "drive_c" / "Setup" / "installer.xml")
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<InstallDocument><productName>Sorvane</productName>"
         "<version>5</version><defPath>@FS_PRGFOLDER@\\Sorvane</defPath><keyFile>@FS_APPDIR@\\Sorvane.ini</keyFile>"
         "<Action actionType=\"1\" destType=\"1\"><srcPath>@TMP_INST@\\</srcPath><srcName>a.txt</srcName>"
         "<destPath>@FS_APPDIR@\\</destPath></Action></InstallDocument>\n";
  // The folder page's "..." button (925, 260) and search button (437, 320). In the folder
  // dialog Escape cancels, Up moves to the folder above the proposed one, Enter chooses.
  std::ofstream(root / "script.txt") << "wait 300\ntap 855 706\nwait 200\ntap 304 620\nwait 100\ntap 855 706\n"
                                        "wait 300\nscreenshot folder.png\n"
                                        "tap 925 260\nwait 300\nscreenshot browser.png\nkey 27\nwait 300\n"
                                        "screenshot browser_cancelled.png\n"
                                        "tap 437 320\nwait 1500\nscreenshot found.png\n"
                                        "tap 925 260\nwait 300\nscreenshot browser_at_found.png\nkey 38\nwait 200\n"
                                        "key 13\nwait 300\nscreenshot chosen.png\n"
                                        "tap 855 706\nwait 300\ntap 855 706\nwait 500\ntap 855 706\n";
  const int code = RunCommand(std::string(TESSARO_PROGRAM) + " --desktop " + desk.string() + " --script " +
                              (root / "script.txt").string() + " --screenshots " + root.string() + " >" +
                              (root / "out.txt").string());
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(desk / "drive_e" / "Apps" / "Sorvane" / "a.txt"));
  EXPECT_FALSE(fs::exists(desk / "drive_e" / "Apps" / "Sorvane" / "Backup" / "a.txt"));
  EXPECT_FALSE(fs::exists(desk / "drive_d" / "Old" / "Sorvane" / "a.txt"));
  EXPECT_EQ(PagesShown(ReadAll(root / "out.txt")),
            (std::vector<std::string>{"welcome", "agreement", "folder", "install PC", "finish"}));
  for (const char* shot : {"folder.png", "browser.png", "browser_cancelled.png", "found.png", "browser_at_found.png",
                           "chosen.png"})
    EXPECT_TRUE(fs::exists(root / shot)) << shot;
  fs::remove_all(root);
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
  // (The refusal is waited for in the log; the passes of the link after it are a span of
  // time the test watches, not a state.)
  std::ofstream(root / "script.txt") << "tap 855 706\nwait 200\ntap 304 620\nwait 100\ntap 855 706\n"
                                        "waitlog 60000 runs on the device, install not started\n"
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

// A screenshot folder that is not there yet is made; one that cannot be made is named on
// standard error and the installer exits with 2 before its wizard runs.
TEST(TessaroProgram, AMissingScreenshotFolderIsMadeAndOneThatCannotBeIsReported) {
  const fs::path root = Scratch("shots");
  const fs::path desk = root / "desk";
  fs::create_directories(desk / "drive_c" / "Temp");
  fs::create_directories(desk / "drive_c" / "Setup");
  std::ofstream(desk / "drives.conf") << "C=drive_c\nTemp=C:\\Temp\nProgram=C:\\Setup\n";
  std::ofstream(desk / "drive_c" / "Setup" / "a.igc") << "a";
  std::ofstream(desk / "drive_c" / "Setup" / "installer.xml")
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<InstallDocument><productName>Sorvane</productName>"
         "<version>5</version><Action actionType=\"1\" destType=\"2\"><srcPath>@TMP_INST@\\</srcPath>"
         "<srcName>a.igc</srcName><destPath>@MEMORYCARD@\\qv_Data\\</destPath></Action></InstallDocument>\n";
  std::ofstream(root / "script.txt") << "screenshot welcome.png\n";
  const fs::path missing = root / "new" / "shots";
  const std::string run = std::string(TESSARO_PROGRAM) + " --desktop " + desk.string() + " --script " +
                          (root / "script.txt").string() + " --screenshots ";
  // The script ends on the first page: the wizard counts that as cancelled (3).
  EXPECT_EQ(RunCommand(run + missing.string() + " >" + (root / "out.txt").string() + " 2>" + (root / "err.txt").string()),
            3)
      << ReadAll(root / "err.txt");
  EXPECT_TRUE(fs::exists(missing / "welcome.png")) << ReadAll(root / "err.txt");

  std::ofstream(root / "in_the_way") << "a file";
  EXPECT_EQ(RunCommand(run + (root / "in_the_way" / "shots").string() + " >" + (root / "out2.txt").string() + " 2>" +
                       (root / "err2.txt").string()),
            2);
  EXPECT_NE(ReadAll(root / "err2.txt").find("Tessaro: cannot make the screenshot folder "), std::string::npos)
      << ReadAll(root / "err2.txt");
  fs::remove_all(root);
}
