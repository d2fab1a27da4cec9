// The port protocol against the scripted recorder on a pseudo-terminal pair.
#include <gtest/gtest.h>

#include "fake_recorder.h"
#include "igc/ZQV/recorder_port.h"

namespace {

constexpr char kIdentify[] = "YXG123" "1" "2" "3" "4" "S";

class ZqvPort : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_.SetIdentify(kIdentify);
    ASSERT_TRUE(port_.Open(fake_.DevicePath(), 115200, true, true)) << port_.LastError();
  }
  FakeRecorder fake_;
  RecorderPort port_;
};

TEST_F(ZqvPort, CommandFrameCarriesTheXorOfAtAndText) {
  EXPECT_EQ(RecorderPort::Xor("@i", 2), 0x29);
  std::vector<uint8_t> reply;
  ASSERT_TRUE(port_.TransactBinary("i", reply, 11, true, 1, 50, 0, 0));
  EXPECT_EQ(std::string(reply.begin(), reply.end()), kIdentify);
  EXPECT_EQ(fake_.Commands(), std::vector<std::string>{"i"});
}

TEST_F(ZqvPort, BadChecksumFailsEveryTryWithC) {
  fake_.SetMutator([](const std::string&, std::string answer) {
    answer.back() ^= 1;
    return answer;
  });
  std::vector<uint8_t> reply{1, 2};
  EXPECT_FALSE(port_.TransactBinary("i", reply, 11, true, 3, 10, 0, 0));
  EXPECT_EQ(port_.LastError(), 'C');
  EXPECT_TRUE(reply.empty());
  EXPECT_EQ(fake_.Commands().size(), 3u);
}

TEST_F(ZqvPort, RecordersOneByteAnswerIsTheStopLetter) {
  std::vector<uint8_t> reply;
  EXPECT_FALSE(port_.TransactBinary("l0007", reply, 124, true, 5, 10, 0, 'L'));
  EXPECT_EQ(port_.LastError(), 'L');
  EXPECT_EQ(fake_.Commands().size(), 1u) << "no further try after the stop letter";
}

TEST_F(ZqvPort, AZeroByteAnswerNeverMatchesNoStopLetter) {
  // A recorder that answers a lone NUL once: with "no stop letter" (0) the exchange goes on
  // to its next try instead of ending as failed.
  int calls = 0;
  fake_.SetMutator([&](const std::string&, std::string answer) { return ++calls == 1 ? std::string(1, '\0') : answer; });
  std::vector<uint8_t> reply;
  EXPECT_TRUE(port_.TransactBinary("i", reply, 11, true, 5, 10, 0, 0));
  EXPECT_EQ(fake_.Commands().size(), 2u);
}

TEST_F(ZqvPort, LineListNeedsExactlyTheLinesAsked) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {{"a$b", false}, {"a$b$c", true}, {"a$b$c$d", false}, {"a$$c", true}};
  for (const Case& c : cases) {
    fake_.SetMutator([&](const std::string&, const std::string&) { return FakeRecorder::TextFrame(c.text); });
    fake_.ClearCommands();
    std::vector<std::string> lines;
    EXPECT_EQ(port_.TransactLines("g000003", lines, 3, 2, 10, 0, 0), c.ok) << c.text;
    EXPECT_EQ(lines.size(), c.ok ? 3u : 0u) << c.text;
  }
}

TEST_F(ZqvPort, ZeroLinesSendNothing) {
  std::vector<std::string> lines{"x"};
  EXPECT_TRUE(port_.TransactLines("g000000", lines, 0, 5, 10, 0, 0));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(fake_.Commands().empty());
}

TEST_F(ZqvPort, EndlessTextReplyIsCappedAsBadFrame) {
  fake_.SetMutator([](const std::string&, const std::string&) {
    return std::string("@").append(RecorderPort::kMaxTextReply + 10, 'x');
  });
  std::string text;
  EXPECT_FALSE(port_.Transact("f0200000000Nn", text, 1, 10, 500, 'A'));
  EXPECT_EQ(port_.LastError(), 'C');
}

TEST_F(ZqvPort, TextReplyChecks) {
  struct Case {
    std::string answer;
    bool ok;
    char letter;
  } cases[] = {
      {FakeRecorder::TextFrame("hello"), true, 0},
      {"A", false, 'A'},
      {"@hello*", false, 'T'},
      {std::string("@hello*") + '\x01', false, 'C'},
  };
  for (const Case& c : cases) {
    fake_.SetMutator([&](const std::string&, const std::string&) { return c.answer; });
    std::string text;
    EXPECT_EQ(port_.Transact("f0200000000Nn", text, 1, 10, 100, 'A'), c.ok) << c.answer;
    if (c.ok) EXPECT_EQ(text, "hello");
    else EXPECT_EQ(port_.LastError(), c.letter) << c.answer;
  }
}

TEST_F(ZqvPort, WithoutKeepOpenTheDeviceIsFreeBetweenExchanges) {
  std::vector<uint8_t> reply;
  ASSERT_TRUE(port_.TransactBinary("i", reply, 11, true, 1, 10, 0, 0));
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(port_.LastError(), 'P');
  EXPECT_EQ(port_.PortName(), fake_.DevicePath());
  ASSERT_TRUE(port_.TransactBinary("i", reply, 11, true, 1, 10, 0, 0)) << "reopened under the same name";
  port_.SetKeepOpen(true);
  ASSERT_TRUE(port_.TransactBinary("i", reply, 11, true, 1, 10, 0, 0));
  EXPECT_TRUE(port_.IsOpen());
  EXPECT_TRUE(port_.Close());
  EXPECT_TRUE(port_.PortName().empty());
  EXPECT_FALSE(port_.TransactBinary("i", reply, 11, true, 1, 10, 0, 0)) << "a closed port forgets its name";
}

TEST(ZqvPortOpen, MissingDeviceFailsWithI) {
  RecorderPort port;
  EXPECT_FALSE(port.Open("/dev/zqv-no-such-tty", 115200, true, true));
  EXPECT_EQ(port.LastError(), 'I');
  EXPECT_TRUE(port.Close()) << "closing a port that is not open succeeds";
}

}  // namespace
