// The fake recorder itself, driven through the real serial port object: scripted answers,
// each kind of fault at its offset, and the sweep over every offset.
#include "PDA/qv_connect/src/common/testing/fake_recorder.h"

#include <gtest/gtest.h>

#include "PDA/qv_connect/src/common/ser_file_nt.h"

namespace qvtest {
namespace {

// "?" followed by one letter asks for that letter five times.
size_t TwoByteFrames(const Bytes& pending) { return pending.size() >= 2 ? 2 : 0; }
Bytes FiveOf(const Bytes& frame) { return Bytes(5, frame[1]); }

Bytes ReadAnswer(CSerFileNT& port, DWORD count, SerErrorCode* code) {
  Bytes buffer(count, '\0');
  DWORD received = 0;
  *code = port.ReadBlock(buffer.data(), count, 300, &received, nullptr);
  buffer.resize(received);
  return buffer;
}

class FakeRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Ok());
    ASSERT_TRUE(port_.OpenWithBaud(1, kBaud19200));
  }
  FakeRecorder fake_{1};
  CSerFileNT port_;
};

TEST_F(FakeRecorderTest, AScriptAnswersItsFramesInOrderAndReportsAStrayOne) {
  fake_.StartScript(TwoByteFrames, {{"?a", "AAA"}, {"?b", "BB"}});
  SerErrorCode code = 0;
  port_.WriteString(L"?a");
  EXPECT_EQ(ReadAnswer(port_, 3, &code), "AAA");
  EXPECT_FALSE(fake_.ScriptDone());
  port_.WriteString(L"?b");
  EXPECT_EQ(ReadAnswer(port_, 2, &code), "BB");
  EXPECT_TRUE(fake_.ScriptDone());
  port_.WriteString(L"?c");
  EXPECT_EQ(ReadAnswer(port_, 1, &code), "");
  EXPECT_EQ(code, SER_ERR_Timeout);
  EXPECT_EQ(fake_.ScriptErrors().size(), 1u);
  EXPECT_EQ(fake_.Received(), "?a?b?c");
}

TEST_F(FakeRecorderTest, FaultsStrikeTheTargetedAnswerAtTheirOffset) {
  fake_.Start(TwoByteFrames, FiveOf);
  FaultPlan plan;
  plan.target = [](const Bytes& frame) { return frame == "?x"; };
  SerErrorCode code = 0;

  plan.kind = FaultKind::Cut;
  plan.offset = 2;
  fake_.SetFault(plan);
  port_.WriteString(L"?w");  // not the target
  EXPECT_EQ(ReadAnswer(port_, 5, &code), "wwwww");
  port_.WriteString(L"?x");
  EXPECT_EQ(ReadAnswer(port_, 5, &code), "xx");
  EXPECT_EQ(code, SER_ERR_Timeout);
  port_.WriteString(L"?x");  // struck once only
  EXPECT_EQ(ReadAnswer(port_, 5, &code), "xxxxx");

  plan.kind = FaultKind::Flip;
  plan.offset = 4;
  plan.flipMask = 0x01;
  fake_.SetFault(plan);
  port_.WriteString(L"?x");
  EXPECT_EQ(ReadAnswer(port_, 5, &code), "xxxxy");
  EXPECT_TRUE(fake_.FaultStruck());

  plan.kind = FaultKind::Delay;
  plan.offset = 1;
  plan.delayMs = 100;  // a pause inside the answer, which comes whole in the end
  fake_.SetFault(plan);
  port_.WriteString(L"?x");
  EXPECT_EQ(ReadAnswer(port_, 5, &code), "xxxxx");
  EXPECT_EQ(code, SER_ERR_Ok);
  EXPECT_TRUE(fake_.Exchanges().back().faulted);
}

TEST_F(FakeRecorderTest, AFaultOnEveryAnswerStrikesEachTime) {
  fake_.Start(TwoByteFrames, FiveOf);
  FaultPlan plan;
  plan.kind = FaultKind::Flip;
  plan.offset = 0;
  plan.flipMask = 0x20;
  plan.every = true;
  fake_.SetFault(plan);
  SerErrorCode code = 0;
  for (int i = 0; i < 2; ++i) {
    port_.WriteString(L"?q");
    EXPECT_EQ(ReadAnswer(port_, 5, &code), "Qqqqq");
  }
}

TEST(FaultSweepTest, RunsOnceAtEveryOffsetWithThePlan) {
  FaultPlan base;
  base.delayMs = 7;
  std::vector<size_t> offsets;
  const auto results = SweepFaults(FaultKind::Cut, 4, base, [&](const FaultPlan& plan, SweepResult& r) {
    EXPECT_EQ(plan.kind, FaultKind::Cut);
    EXPECT_EQ(plan.delayMs, 7);
    offsets.push_back(plan.offset);
    r.code = static_cast<int>(plan.offset) * 10;
  });
  EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 2, 3}));
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3].code, 30);
  EXPECT_NE(Describe(results).find("cut at 3: code 30"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
