// The kit's system layer on a pseudo-terminal pair: opening at 9600 baud, speed changes,
// writes, reads that return at once, flush, closing, and the kit's messages to the user.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PDA/qv_connect/src/common/testing/fake_recorder.h"
#include "PDA/qv_connect/src/vl/vla_sys.h"
#include "base/ticks_time.h"
#include "ui/message_box.h"

namespace {

TEST(VlaSysTest, ThePortOpensAt9600AndCarriesBytesBothWays) {
  qvtest::FakeRecorder line(3);
  ASSERT_TRUE(line.Ok());
  std::atomic<int> frames{0};
  line.Start(qvtest::OneByteFrames, [&](const qvtest::Bytes& b) {
    ++frames;
    return b == "?" ? qvtest::Bytes("!") : qvtest::Bytes();
  });
  VLA_SYS sys;
  uint8_t byte = 0;
  EXPECT_EQ(sys.serial_read_byte(&byte), 2);  // closed
  EXPECT_EQ(sys.serial_write_byte('x'), 2);
  EXPECT_EQ(sys.serial_flush(), 2);
  EXPECT_EQ(sys.serial_set_baudrate(19200), 2);
  EXPECT_EQ(sys.serial_close_port(), 2);

  sys.set_port(3);
  ASSERT_EQ(sys.serial_open_port(), 0);
  EXPECT_EQ(line.LineSpeed(), 9600);
  EXPECT_EQ(sys.serial_open_port(), 0);  // already open
  ASSERT_EQ(sys.serial_set_baudrate(38400), 0);
  EXPECT_EQ(line.LineSpeed(), 38400);

  const DWORD before = GetTickCount();
  EXPECT_EQ(sys.serial_read_byte(&byte), VLA_SYS::kNoByte);  // nothing there: at once
  EXPECT_LT(GetTickCount() - before, 100u);

  const uint8_t block[] = {'a', 'b', '?'};
  ASSERT_EQ(sys.serial_write_block(block, 3), 0);
  int got = VLA_SYS::kNoByte;
  for (int i = 0; i < 500 && got != 0; ++i) {
    got = sys.serial_read_byte(&byte);
    if (got != 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(got, 0);
  EXPECT_EQ(byte, '!');
  EXPECT_EQ(line.Received(), "ab?");
  EXPECT_EQ(sys.serial_flush(), 0);
  EXPECT_EQ(sys.serial_close_port(), 0);
  EXPECT_FALSE(sys.serial_is_open());
  EXPECT_EQ(sys.serial_close_port(), 2);

  sys.set_port(9);  // nothing behind COM9:
  EXPECT_EQ(sys.serial_open_port(), 2);
}

TEST(VlaSysTest, MessagesShowUnlessQuietAndNeverNumber11) {
  platform::ui::ClearShownMessageBoxes();
  platform::ui::SetMessageBoxFallback([](UINT, const std::wstring&) { return IDOK; });
  VLA_SYS sys;
  sys.show_message(3, L"Connection lost");
  sys.show_warning(4, L"Memory almost full");
  sys.show_message(VLA_SYS::kQuietMessage, L"never seen");
  sys.set_quiet(true);
  sys.show_warning(5, L"quiet");
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, L"Connection lost");
  EXPECT_EQ(shown[0].caption, L"");
  EXPECT_EQ(shown[1].caption, L"warning");
  platform::ui::SetMessageBoxFallback(nullptr);
  EXPECT_EQ(sys.confirm_cancel(), 1);
  EXPECT_FALSE(sys.user_cancelled());  // no progress object kept
}

}  // namespace
