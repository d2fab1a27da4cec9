// The installer's outcome as the user meets it: a device pulled out around the press of
// Install, an install that copies nothing, the PC shortcut for all users, and the texts of
// a selected language library.
#include <gtest/gtest.h>

#include <future>

#include "Tessaro/src/app/tests/wizard_run.h"

namespace {

// Every file the device holds (wherever its folder went) that has a namesake in the install
// set must be that file whole: an install cut short leaves no half file under a final name.
void ExpectNoHalfFiles(const WizardRun& run) {
  const fs::path set = run.Pc() / "Setup";
  for (const fs::path& device : {run.Device(), run.out / "device.unplugged"}) {
    if (!fs::exists(device)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(device)) {
      if (!entry.is_regular_file()) continue;
      for (const auto& source : fs::recursive_directory_iterator(set)) {
        if (source.is_regular_file() && source.path().filename() == entry.path().filename()) {
          EXPECT_EQ(fs::file_size(entry.path()), fs::file_size(source.path())) << entry.path();
        }
      }
    }
  }
}

}  // namespace

// The sample set names its device program (keyFilePDA), so Install first asks the device
// whether it runs. The device is pulled out at many moments around that press: the
// program never aborts, an install that can no longer reach the device is refused with a
// message, and nothing is left half copied.
TEST(TessaroProgramOutcome, PullingTheDeviceAroundInstallNeverAborts) {
  // Seconds from the start at which the device goes; Install is pressed about 3.2 s in.
  std::vector<std::string> offsets;
  for (int tenths = 24; tenths <= 44; tenths += 1) offsets.push_back(std::to_string(tenths / 10) + "." +
                                                                    std::to_string(tenths % 10));
  int refused = 0;
  for (size_t first = 0; first < offsets.size(); first += 7) {
    std::vector<std::future<std::unique_ptr<WizardRun>>> runs;
    for (size_t i = first; i < std::min(first + 7, offsets.size()); ++i)
      runs.push_back(std::async(std::launch::async, [&offsets, i] {
        return std::make_unique<WizardRun>(("unplug" + std::to_string(i)).c_str(),
                                           "SET=device PLUG_AFTER=0 UNPLUG_AFTER=" + offsets[i],
                                           "wizard-run-unplug.txt");
      }));
    for (size_t i = 0; i < runs.size(); ++i) {
      const std::unique_ptr<WizardRun> run = runs[i].get();
      SCOPED_TRACE("device pulled out at " + offsets[first + i] + " s");
      // 0 installed and finished; 3 left on the page after a refusal; 4 after a failed run.
      EXPECT_TRUE(run->exitCode == 0 || run->exitCode == 3 || run->exitCode == 4) << run->exitCode << "\n"
                                                                                 << run->output;
      EXPECT_EQ(run->errors.find("terminate called"), std::string::npos) << run->errors;
      ExpectNoHalfFiles(*run);
      if (Count(run->log, "device gone, install not started") > 0) {
        ++refused;
        EXPECT_EQ(Count(run->log, "The device is no longer connected; nothing was installed."), 1);
        EXPECT_EQ(Count(run->log, "START copy files PDA"), 0);
      }
      run->ExpectShots({"after_install.png"});
    }
  }
  // How many presses fell between the device going and the page noticing it depends on the
  // machine's speed, so it is reported rather than required.
  RecordProperty("refused", refused);
}

// Install pressed on the PC's card reader before any device was seen: the set's card file is
// meant for one architecture, which nobody knows yet, so nothing would be copied. The user
// is told, the page stays, and giving up ends the program with the failure status 4.
TEST(TessaroProgramOutcome, AnInstallThatCopiesNothingIsAFailure) {
  const WizardRun run("copy_nothing", "SET=device PLUG_AFTER=never REMOVABLE=E", "wizard-run-no-device.txt");
  EXPECT_EQ(run.exitCode, 4) << run.output;
  EXPECT_EQ(Count(run.log, "None of the install set's files is meant for E:\\"), 1);
  EXPECT_EQ(Count(run.log, "START copy files"), 0);
  EXPECT_FALSE(fs::exists(run.out / "desk" / "drive_e" / "qv_Data"));
  EXPECT_EQ(PagesShown(run.output), (std::vector<std::string>{"welcome", "agreement", "install device"}));
  run.ExpectShots({"3_reader_offered.png", "4_after_install.png"});
}

namespace {

// The captions of the pages shown, after the product and its version ("Setup: Welcome").
std::vector<std::string> Captions(const std::string& output) {
  std::vector<std::string> captions;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t product = line.find(") ");
    if (line.rfind("Tessaro: page: ", 0) == 0 && product != std::string::npos) captions.push_back(line.substr(product + 2));
  }
  return captions;
}

}  // namespace

// An English desktop with us.lan beside the installer: every page, button and install step
// speaks English; none of the host's texts and no blanks (the screenshots show the pages).
TEST(TessaroProgramOutcome, WithUsLanSelectedTheWholeRunIsInEnglish) {
  const WizardRun run("english", std::string("PLUG_AFTER=2 LANS=") + US_LAN);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Captions(run.output),
            (std::vector<std::string>{"Setup: Welcome", "Setup: Licence agreement", "Setup: Choose the folder",
                                      "Setup: Start the installation", "Setup: Start the PDA installation",
                                      "Setup: Complete the installation"}));
  EXPECT_EQ(Count(run.log, "Creating a shortcut for Sorvane.exe."), 1);
  EXPECT_EQ(Count(run.log, "Lege Shortcut"), 0);
  EXPECT_TRUE(fs::exists(run.Device() / "qv_Data" / "demo-flight.igc"));
  run.ExpectShots({"1_welcome.png", "2_agreement.png", "3_agreement_accepted.png", "4_folder.png", "5_install_pc.png",
                   "6_device_absent.png", "7_device_ready.png", "8_finish.png"});
}

// A second library of our own, French, with a few of the installer's texts: a French
// desktop selects it; its texts replace the install steps' and the finish page's, and the
// texts it leaves out are the installer's own.
TEST(TessaroProgramOutcome, ASecondLibraryChangesTheInstallStepTextsToo) {
  const WizardRun run("french", std::string("SET=pc LOCALE=0x040C LANS=") + LAN_FRENCH, "wizard-run-pc.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run.log, "Cr\xe9" "ation du raccourci pour Sorvane.exe."), 1);
  EXPECT_EQ(Captions(run.output),
            (std::vector<std::string>{"Setup: Willkommen", "Setup: Lizenzvertrag", "Setup: W?hlen Sie das Verzeichnis",
                                      "Setup: Installation starten", "Installation : Fin"}));
  run.ExpectShots({"4_install_pc.png", "5_finish.png"});
}
