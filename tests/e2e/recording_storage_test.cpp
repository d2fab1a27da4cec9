// The storage under the recovery file: when it refuses Rec.txt the pilot is told, and no
// flight is ever stored from a file with a torn or glued line. pSorvane records the demo
// flight from the GPS test file "\NMEA.txt" onto a program folder whose storage runs full
// (freed again later in the flight, or only after QUIT), and starts with a Rec.txt that
// cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

// What the program's folder can take of Rec.txt before its storage is full.
constexpr size_t kRoomForRecords = 4096;

// A storage card that is full once Rec.txt holds about its first 4 KB, and that its owner
// can free again: the folder on a tmpfs of its own with room for two pages (Log.txt's and
// Rec.txt's) beside a filling file. Mounting needs the right to (root on a machine); where
// it is refused, the program's file-size limit plays the full card (RLIMIT_FSIZE, with
// SIGXFSZ ignored so that a write is refused instead of ending the program): no file of
// the program grows beyond 4 KB until the card is freed, screenshots included.
class SmallCard {
 public:
  explicit SmallCard(const fs::path& folder) : folder_(folder), filler_(folder / "filling.bin") {
    previousXfsz_ = signal(SIGXFSZ, SIG_IGN);
    const fs::path kept = folder.parent_path() / (folder.filename().string() + ".kept");
    fs::rename(folder, kept);
    fs::create_directory(folder);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    fs::copy(kept, folder, fs::copy_options::recursive);
    fs::remove_all(kept);
    if (!mounted_) return;
    struct statvfs card {};
    if (statvfs(folder.c_str(), &card) != 0) return;
    const size_t free = size_t(card.f_bavail) * size_t(card.f_frsize);
    WriteFile(filler_, std::string(free - 2 * kRoomForRecords, '\0'));
  }
  ~SmallCard() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    signal(SIGXFSZ, previousXfsz_);
  }
  SmallCard(const SmallCard&) = delete;
  SmallCard& operator=(const SmallCard&) = delete;

  bool Mounted() const { return mounted_; }
  // The program's process, once started: without the tmpfs its limit is the full card.
  void Insert(pid_t program) {
    if (mounted_) return;
    const rlimit limit{kRoomForRecords, RLIM_INFINITY};
    EXPECT_EQ(prlimit(program, RLIMIT_FSIZE, &limit, nullptr), 0);
  }
  void Free(pid_t program) {
    if (mounted_) {
      fs::remove(filler_);
      return;
    }
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    EXPECT_EQ(prlimit(program, RLIMIT_FSIZE, &none, nullptr), 0);
  }

 private:
  fs::path folder_;
  fs::path filler_;
  bool mounted_ = false;
  sighandler_t previousXfsz_ = SIG_DFL;
};

class RecordingStorage : public DemoDeviceTest {
 protected:
  void TearDown() override {
    card_.reset();
    DemoDeviceTest::TearDown();
  }

  fs::path ProgramFolder() const { return device_ / "qv_Prog"; }
  std::string Log() const { return ReadFile(ProgramFolder() / "Log.txt"); }

  // Flies the demo flight onto the small card under `script`. With `freeWhenTold`, the card
  // is freed once the program has said it cannot write the flight (in its log or on the
  // screen's twin of "full.png"); what Rec.txt held then comes back. Fails the test unless
  // the program ended by itself with 0.
  std::string FlyOnSmallCard(const std::string& script, bool freeWhenTold) {
    if (!card_) card_ = std::make_unique<SmallCard>(ProgramFolder());
    const fs::path shots = scratch_ / "shots";
    fs::create_directories(shots);
    WriteFile(scratch_ / "script.txt", script);
    Child program({SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--script",
                   (scratch_ / "script.txt").string(), "--screenshots", shots.string()},
                  scratch_ / "output.txt");
    EXPECT_TRUE(program.Started());
    card_->Insert(program.Pid());
    std::string whenTold;
    if (freeWhenTold) {
      const auto until = Clock::now() + kStartUpWait;
      while (Log().find("cannot be written") == std::string::npos && !fs::exists(shots / "full.window.txt")) {
        if (program.Ended() || Clock::now() > until) {
          ADD_FAILURE() << "the program never said it cannot write the flight:\n" << program.Output() << Log();
          return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      whenTold = ReadFile(ProgramFolder() / "Rec.txt");
      card_->Free(program.Pid());
    }
    EXPECT_TRUE(program.WaitForEnd(kStartUpWait)) << program.Output();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output() << Log();
    return whenTold;
  }

  // The text the window in front showed in a picture of the run.
  std::string Shown(const std::string& picture) const {
    std::string text;
    for (const std::string& line : WindowTwin(scratch_ / "shots" / picture)) text += line + "\n";
    return text;
  }

  std::unique_ptr<SmallCard> card_;
};

TEST_F(RecordingStorage, ACardThatFillsAndIsFreedInFlightGivesAWholeFlight) {
  ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  // Told while the card is full; the message stays until the records are written again.
  // The run then ends as when the window is closed: the flight stays in Rec.txt.
  const std::string script = kAfterStartUp +
                             "waitwindow 200000 cannot write the flight\nscreenshot full.png\n"
                             "waitlog 200000 is written again\nscreenshot told.png\nkey 13\n";
  const std::string whenTold = FlyOnSmallCard(script, true);
  ASSERT_FALSE(HasFailure());
  const std::string told = Shown("told.png");
  EXPECT_NE(told.find("cannot write the flight to"), std::string::npos) << told;
  EXPECT_NE(told.find("\\qv_Prog\\Rec.txt"), std::string::npos) << told;
  // What was recorded before the card was full ends with a whole line.
  ASSERT_GE(whenTold.size(), 2u);
  EXPECT_EQ(whenTold.substr(whenTold.size() - 2), "\r\n");

  // Started again (its answers are given in advance, so the pilot's message of the run
  // above could not have waited for its picture), the flight is taken back and stored.
  fs::remove(device_ / "NMEA.txt");
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, "answer 6\n" + kAfterStartUp + QuitStoringTheFlight(),
                                      scratch_ / "shots2", scratch_ / "output2.txt"));
  const std::vector<fs::path> stored = IgcFilesIn(device_);
  ASSERT_EQ(stored.size(), 1u) << Log();
  const std::string igc = ReadFile(stored[0]);
  EXPECT_EQ(igc.compare(0, whenTold.size(), whenTold), 0);
  EXPECT_EQ(IgcFileFaults(igc), "");
  // The records the card refused follow, and not a fix is missing among them: the demo
  // flight moves more than 8 m every second or two.
  const std::vector<std::string> records = BRecords(CompleteLines(igc));
  ASSERT_GT(records.size(), BRecords(CompleteLines(whenTold)).size() + 1);
  auto seconds = [](const std::string& b) {
    return std::stoi(b.substr(1, 2)) * 3600 + std::stoi(b.substr(3, 2)) * 60 + std::stoi(b.substr(5, 2));
  };
  for (size_t i = 1; i < records.size(); ++i)
    EXPECT_LE(seconds(records[i]) - seconds(records[i - 1]), 2) << records[i - 1] << "\n" << records[i];
}

TEST_F(RecordingStorage, ACardStillFullAtQuitStoresNoFlightAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  // The answers go to the message boxes in their order: OK to the message in flight (its
  // picture is the test above's), Yes to "Quit?", No to keeping the flight for a recovery.
  const std::string script = "answer 1\n" + kAfterStartUp + "waitlog 200000 cannot be written\n" +
                             QuitStoringTheFlight() +
                             "waitwindow 60000 could not be stored\nscreenshot not-stored.png\nkey 13\n";
  FlyOnSmallCard(script, false);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(IgcFilesIn(device_).empty());
  // The flight stays in Rec.txt for a recovery, every line of it whole.
  const std::string rec = ReadFile(ProgramFolder() / "Rec.txt");
  ASSERT_GE(rec.size(), 2u);
  EXPECT_EQ(rec.substr(rec.size() - 2), "\r\n");
  const std::vector<std::string> lines = CompleteLines(rec);
  ASSERT_FALSE(BRecords(lines).empty());
  for (const std::string& line : lines) {
    EXPECT_TRUE(line[0] == 'A' || line[0] == 'H' || line[0] == 'C' || line[0] == 'B') << line;
    if (line[0] == 'B') {
      EXPECT_TRUE(line.size() == 41 || line.size() == 47) << line;
    }
  }
  // A full card that is only a file-size limit refuses the screenshots too.
  if (card_->Mounted()) {
    const std::string notStored = Shown("not-stored.png");
    EXPECT_NE(notStored.find("could not be stored: Rec.txt cannot be written"), std::string::npos) << notStored;
  }
}

TEST_F(RecordingStorage, ARecordingFileThatCannotBeOpenedIsToldAtStartUp) {
  fs::create_directory(ProgramFolder() / "Rec.txt");
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_,
                                      "waitwindow 200000 cannot open the flight recording file\n"
                                      "screenshot told.png\nkey 13\n",
                                      scratch_ / "shots", scratch_ / "output.txt"));
  const std::string told = Shown("told.png");
  EXPECT_NE(told.find("cannot open the flight recording file"), std::string::npos) << told;
  EXPECT_NE(told.find("\\qv_Prog\\Rec.txt"), std::string::npos) << told;
}

}  // namespace
