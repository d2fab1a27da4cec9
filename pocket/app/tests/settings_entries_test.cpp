// The settings pages from the running program's main menu: OK stores the change and
// writes the settings file (with the key the recorder-link program reads), Esc leaves the
// settings and the file as they were; the declaration's OK starts a new flight record.
#include "app_fixture.h"

#include "pocket/core/ini_file.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/position/recovery_file.h"

namespace apptest {
namespace {

const std::string kTapOk = TapAt(60, 96, 24, 12);
const std::string kTapEsc = TapAt(2, 96, 24, 12);
const std::string kTapPilot = TapAt(2, 26, 64, 12);

class SettingsEntriesTest : public AppTest {
 protected:
  fs::path IniPath() const { return root_ / "qv_Prog" / "pSorvane.ini.txt"; }
  void RunEntry(int entry, const std::string& script) {
    host_->ResetQuit();
    ASSERT_TRUE(host_->Script(script));
    ExecuteMenuEntry(entry);
  }
};

TEST_F(SettingsEntriesTest, DeclarationOkWritesTheSettingsFileAndEscLeavesIt) {
  ASSERT_TRUE(Start());
  // The start-up's own windows first: posted by the paint thread after its first steps, they
  // would otherwise open in the middle of the entries on a slow machine and take their taps.
  RunDeferredStartUp(*host_);
  ASSERT_TRUE(bogStartupDataLoaded);
  ASSERT_NE(pgIniFile, nullptr);
  ASSERT_TRUE(pgIniFile->Save());
  const std::string before = ReadText(IniPath());
  ASSERT_NE(pgRecoveryFile, nullptr);
  ASSERT_TRUE(pgRecoveryFile->Write(L"HFDTE010125\r\n"));
  ASSERT_GT(pgRecoveryFile->GetLength(), 0);

  RunEntry(45, kTapPilot + "text Jane Doe\n" + kTapEsc);
  EXPECT_EQ(ReadText(IniPath()), before);
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L""));

  QuestionAnswer() = kIdYes;
  RunEntry(45, kTapPilot + "text Jane Doe\n" + kTapOk);
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L"Jane Doe"));
  EXPECT_NE(ReadText(IniPath()).find("\r\npilot_name=Jane Doe\r\n"), std::string::npos);
  EXPECT_EQ(pgRecoveryFile->GetLength(), 0);  // a new flight record begins
  EXPECT_EQ(igPauseCount, 0);
}

}  // namespace
}  // namespace apptest
