// A program with nobody to answer its message boxes gives them a fallback answer: queued
// answers still come first, and without a fallback nothing changes.
#include <gtest/gtest.h>

#include <vector>

#include "host/headless.h"
#include "ui/message_box.h"

namespace {

class MessageBoxFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::ClearMessageBoxAnswers();
    platform::ui::ClearShownMessageBoxes();
  }
  void TearDown() override {
    platform::ui::SetMessageBoxFallback({});
    platform::ui::ClearMessageBoxAnswers();
  }
  platform::host::HeadlessHost host;
};

TEST_F(MessageBoxFallback, AnswersBoxesWithoutAQueuedAnswerByTheirType) {
  std::vector<std::wstring> asked;
  platform::ui::SetMessageBoxFallback([&](UINT type, const std::wstring& text) {
    asked.push_back(text);
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  });
  platform::ui::PushMessageBoxAnswer(IDNO);
  EXPECT_EQ(::MessageBox(nullptr, L"Queued first?", L"Q", MB_YESNO), IDNO);
  EXPECT_EQ(::MessageBox(nullptr, L"Recover?", L"Q", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(::MessageBox(nullptr, L"Note", L"N", MB_OK), IDOK);
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"Recover?", L"Note"}));
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].answer, IDYES);
}

}  // namespace
