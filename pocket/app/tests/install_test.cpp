#include "app_fixture.h"

#include "pocket/core/app_commands.h"

namespace apptest {
namespace {

class InstallTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteText(root_ / "device.conf", "card=SD Card\n");
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
    card_ = root_ / "SD Card" / "qv_Prog";
    WriteText(card_ / "pSorvane.exe", "program");
    WriteText(card_ / "Checklists.txt", "1: Before take-off\r\n");
    WriteText(card_ / "green.wav", "RIFF");
    WriteText(card_ / "gong.wav", "RIFF");
    sgProgramFilePath = L"\\SD Card\\qv_Prog\\pSorvane.exe";
  }
  fs::path card_;
};

TEST_F(InstallTest, ProgramOnACardCopiesItselfIntoMainMemoryAndExits) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(bogInstallMode);
  EXPECT_FALSE(bogThreadsStarted);  // no worker ever runs in this mode
  for (const char* name : {"pSorvane.exe", "Checklists.txt", "green.wav", "gong.wav"})
    EXPECT_EQ(ReadText(root_ / "qv_Prog" / name), ReadText(card_ / name)) << name;
  // Announcement, then success; the exit command waits in the queue.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find(L"has been installed"), std::wstring::npos);
  MSG msg;
  bool exitPosted = false;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == kCommandAppExit) exitPosted = true;
  EXPECT_TRUE(exitPosted);
  Shutdown();
  // Nothing is saved when the program only installed itself.
  EXPECT_FALSE(fs::exists(root_ / "SD Card" / "qv_Prog" / "pSorvane.ini.txt"));
}

TEST_F(InstallTest, AFailedStepIsLoggedAndTheMessageNamesTheLog) {
  // A file where the program folder of the main memory should be.
  fs::remove_all(root_ / "qv_Prog");
  WriteText(root_ / "qv_Prog", "in the way");
  ASSERT_TRUE(Start());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find(L"\\SD Card\\qv_Prog\\Log.txt"), std::wstring::npos);
  EXPECT_NE(ReadText(card_ / "Log.txt").find("E: Installation from memory card: Unable to create directory \\qv_Prog\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace apptest
