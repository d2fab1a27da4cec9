// Storing the flight at QUIT with the program's own recorder links: the progress window
// says "Writing IGC file..." on the dialog colour while its bar steps from 0 to 90, and is
// gone afterwards.
#include "view_fixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "pocket/core/global_tools.h"
#include "pocket/dialogs/dialog_ids.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flight_date.h"
#include "pocket/position/igc_save.h"
#include "pocket/position/recovery_file.h"

namespace apptest {
namespace {

// The window over the screen's centre that holds a progress bar, or null.
HWND ProgressWindow() {
  HWND window = WindowFromPoint(POINT{120, 160});
  while (window != nullptr && GetDlgItem(window, IDC_PROGRESS_BAR) == nullptr) window = GetParent(window);
  return window;
}

COLORREF ScreenPixel(int x, int y) {
  const platform::DibPixels screen = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
  const BYTE* p = screen.Pixel(x, y);
  return RGB(p[2], p[1], p[0]);
}

struct ProgressSeen {
  int position = -1;
  std::wstring text;
  bool centred = false;
};

class IgcSaveProgressTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    StartQuiet();
    bogIgcOnlyAfterFlight = FALSE;
    gFixes.tFlightDate = FlightDateFrom(31, 12, 2009);
    file_ = std::make_unique<CRecoveryFile>(CString(L"\\qv_Prog\\Flight.txt"));
    ASSERT_TRUE(file_->Open(CRecoveryFile::kOpenMode, TRUE));
    ASSERT_TRUE(file_->WriteLine(L"B1000004830000N01115000EA0051000520500500"));
  }
  void TearDown() override {
    file_.reset();
    ViewTest::TearDown();
  }

  std::unique_ptr<CRecoveryFile> file_;
};

TEST_F(IgcSaveProgressTest, TheBarStepsToNinetyUnderItsTextAndTheWindowGoesAfterwards) {
  const fs::path shot = fs::current_path() / "igc_save_progress.png";
  fs::remove(shot);
  std::vector<ProgressSeen> seen;
  links_.onWait = [&] {
    ProgressSeen step;
    if (HWND window = ProgressWindow()) {
      step.position = int(SendMessage(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0));
      wchar_t text[64] = {};
      GetWindowText(GetDlgItem(window, IDC_PROGRESS_TEXT), text, 64);
      step.text = text;
      RECT r{};
      GetWindowRect(window, &r);
      step.centred = std::abs((r.left + r.right) / 2 - 120) <= 1 && std::abs((r.top + r.bottom) / 2 - 160) <= 1;
      if (step.position == 50) {
        // Half way the bar is filled on its left and empty on its right.
        GetWindowRect(GetDlgItem(window, IDC_PROGRESS_BAR), &r);
        const int mid = (r.top + r.bottom) / 2, width = r.right - r.left;
        EXPECT_EQ(ScreenPixel(r.left + width / 4, mid), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_NE(ScreenPixel(r.left + width * 3 / 4, mid), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_TRUE(host_->Screenshot(shot));
        // The window and its text line stand on the dialog colour, as the other dialogs.
        GetWindowRect(window, &r);
        EXPECT_EQ(ScreenPixel(r.left + 2, r.top + 2), crDialogBackground);
        GetWindowRect(GetDlgItem(window, IDC_PROGRESS_TEXT), &r);
        int white = 0, ground = 0;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            white += ScreenPixel(x, y) == RGB(255, 255, 255);
            ground += ScreenPixel(x, y) == crDialogBackground;
          }
        EXPECT_EQ(white, 0);
        EXPECT_GT(ground, (r.right - r.left) * (r.bottom - r.top) / 2);
      }
    }
    seen.push_back(step);
  };
  ASSERT_TRUE(host_->Script("answer 7"));  // "Airborne?": No, the flight is stored
  CString stored;
  ASSERT_EQ(SaveIgcFile(file_.get(), &stored), IgcSaveResult::Stored);

  ASSERT_EQ(seen.size(), 10u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].position, int(10 * i)) << i;
    EXPECT_EQ(seen[i].text, L"Writing IGC file...") << i;
    EXPECT_TRUE(seen[i].centred) << i;
  }
  EXPECT_EQ(links_.waited, 1000u);  // 100 ms after each step
  EXPECT_EQ(ProgressWindow(), nullptr);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(stored.IsEmpty());
}

}  // namespace
}  // namespace apptest
