// The options sheet writes its choices at once (Cancel undoes nothing), refuses a time-out
// outside 0..30, offers the driver's baud rates in order; the about window's version line.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/about_dlg.h"
#include "PDA/qv_connect/src/app/qv_artwork.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/file_choosers.h"
#include "PDA/qv_connect/src/app/options_dlg.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "fake_driver.h"
#include "host/headless.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"

namespace {

// Rows with taken false leave the seconds column unchecked, so their 0 is only a filler. 0 and 30
// are both accepted, which makes the range inclusive at each end; 31 and -1 fall just outside it.
// Blanks around a number are tolerated, letters after it are not.
TEST(TimeoutTest, OnlyWholeSecondsFromZeroToThirtyAreTaken) {
  struct Case {
    const wchar_t* text;
    bool taken;
    int seconds;
  };
  const Case cases[] = {{L"0", true, 0},   {L"30", true, 30}, {L" 7 ", true, 7}, {L"31", false, 0},
                        {L"-1", false, 0}, {L"", false, 0},   {L"5s", false, 0}, {L"99999", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.text).Str().size());
    // No row expects -5, so a parser that accepts a text without storing its number fails the
    // check below.
    int seconds = -5;
    EXPECT_EQ(ParseTimeout(c.text, seconds), c.taken) << CString(c.text).Str().c_str();
    if (c.taken) { EXPECT_EQ(seconds, c.seconds); }
  }
}

// A sheet that runs a test's steps once its pages exist, then presses one of its buttons.
class ScriptedOptions : public COptionsDlg {
 public:
  ScriptedOptions(CFDRDocument* document, std::function<void(ScriptedOptions&)> body, UINT end)
      : COptionsDlg(document, L"", nullptr, 0), m_body(std::move(body)), m_end(end) {}
  BOOL OnInitDialog() override {
    const BOOL result = COptionsDlg::OnInitDialog();
    // Posted, not called, so the steps run from the message loop after OnInitDialog has returned.
    PostMessage(WM_APP + 31, 0, 0);
    return result;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 31) {
      m_body(*this);
      // The button press follows the body in every case: a failed ASSERT inside a body leaves only
      // that lambda, so the sheet still closes and Run returns.
      SendMessage(WM_COMMAND, m_end);
      return 0;
    }
    return COptionsDlg::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(ScriptedOptions&)> m_body;
  UINT m_end;
};

class OptionsTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    RegisterQvResources();
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
    document_ = std::make_unique<CFDRDocument>(false);
    driver_ = new FakeDriver(L"Fake", 0x3F, L"FAKE");
    CFDRInterface& fdr = document_->GetInterface();
    // The raw pointer is handed to the interface and never deleted here, so driver_ must not be
    // used once document_ is reset.
    fdr.RegisterDriver(driver_);
    fdr.SelectDriver(fdr.FindDriver(L"Fake"));
  }
  void TearDown() override {
    // The choosers are shared through a reference, so a lambda left behind by one test would still
    // answer in the next.
    GetFileChoosers() = {};
    document_.reset();
    CloseGlobalIni();
    DeviceFolderTest::TearDown();
  }
  INT_PTR Run(std::function<void(ScriptedOptions&)> body, UINT end) {
    ScriptedOptions sheet(document_.get(), std::move(body), end);
    const INT_PTR result = sheet.Run(0);
    host_.ResetQuit();
    return result;
  }
  void Shot(CWnd& window, const char* name) {
    // RDW_UPDATENOW paints the window and its children before the call returns; the screenshot
    // would otherwise show whatever was painted last.
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    host_.Screenshot(name);
  }
  int StoredInt(const wchar_t* section, const wchar_t* key) {
    int value = -1;
    GetGlobalIni()->GetInt(section, key, value);
    return value;
  }

  platform::host::HeadlessHost host_;
  std::unique_ptr<CFDRDocument> document_;
  FakeDriver* driver_ = nullptr;
};

TEST_F(OptionsTest, ChoicesAreWrittenAtOnceAndCancelUndoesNothing) {
  // The stub answers at once, so the Browse command needs no real chooser window.
  GetFileChoosers().browseForFolder = [] { return CString(L"\\Storage Card\\"); };
  const bool autoSaveBefore = document_->IsAutoSave();
  const INT_PTR result = Run(
      [&](ScriptedOptions& sheet) {
        Shot(sheet, "qv_options_folders.png");
        CWnd* page = sheet.GetActivePage();
        page->SendMessage(WM_COMMAND, IDC_OPT_FLIGHT_BROWSE);
        // Set to the opposite of the document's own state, so the final comparison catches an
        // early write whatever the default is.
        page->CheckDlgButton(IDC_OPT_AUTOSAVE, autoSaveBefore ? BST_UNCHECKED : BST_CHECKED);
        sheet.SetActivePage(2);
        Shot(sheet, "qv_options_other.png");
        CWnd* other = sheet.GetActivePage();
        other->CheckDlgButton(IDC_OPT_NOTIFY, BST_UNCHECKED);
        // CheckDlgButton changes the box without notifying its parent, so the click is sent by
        // hand: the control id goes in the low word, the notification code in the high word.
        other->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPT_NOTIFY, BN_CLICKED));
      },
      ID_OPTIONS_CANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(document_->GetFlightFolder(), CString(L"\\Storage Card\\"));
  EXPECT_FALSE(document_->IsNotifyLongOperations());
  EXPECT_EQ(document_->IsAutoSave(), autoSaveBefore);  // waits for OK
}

TEST_F(OptionsTest, OkWritesAutoSaveAndThePagesNeverShown) {
  // The page holding this box is never brought to the front in this test, so an OK that stored a
  // value for it unread would show up as a change.
  document_->SetNotifyLongOperations(true);
  const bool autoSaveBefore = document_->IsAutoSave();
  const INT_PTR result = Run(
      [&](ScriptedOptions& sheet) {
        sheet.GetActivePage()->CheckDlgButton(IDC_OPT_AUTOSAVE, autoSaveBefore ? BST_UNCHECKED : BST_CHECKED);
      },
      ID_OPTIONS_OK);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(document_->IsAutoSave(), !autoSaveBefore);
  EXPECT_TRUE(document_->IsNotifyLongOperations());
}

TEST_F(OptionsTest, LoggerPageOffersTheDriversRatesAndRefusesABadTimeout) {
  CFDRInterface& fdr = document_->GetInterface();
  fdr.SelectDriver(fdr.FindDriver(L"Volkslogger"));
  Run(
      [&](ScriptedOptions& sheet) {
        sheet.SetActivePage(1);
        auto* page = dynamic_cast<CConnectionPage*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        Shot(sheet, "qv_options_logger.png");
        CDataComboBox& baud = page->BaudCombo();
        std::vector<int> codes;
        for (int i = 0; i < baud.GetCount(); ++i) codes.push_back(static_cast<int>(baud.GetItemData(i)));
        CDriverInfo info;
        document_->GetInterface().GetDriverInfo(info);
        std::vector<int> expected;
        // Rate code 64 is listed before the smaller ones, so the expected order is not numeric. A
        // mask of 0x45, for example, gives 64, 1, 4.
        for (int code : {64, 1, 2, 4, 8, 16, 32}) {
          if (info.baudMask & code) expected.push_back(code);
        }
        EXPECT_EQ(codes, expected);
        EXPECT_FALSE(codes.empty());
        EXPECT_EQ(baud.GetCurSel() >= 0, true);

        page->SetDlgItemText(IDC_OPT_TIMEOUT, L"12");
        EXPECT_EQ(document_->GetInterface().GetTimeout(), 12);
        // 45 is above the limit of 30, so the 12 stored by the previous text has to survive, and
        // it also outlasts the Cancel that ends the sheet.
        page->SetDlgItemText(IDC_OPT_TIMEOUT, L"45");
        EXPECT_EQ(document_->GetInterface().GetTimeout(), 12);  // not stored
      },
      ID_OPTIONS_CANCEL);
  EXPECT_EQ(document_->GetInterface().GetTimeout(), 12);
}

TEST_F(OptionsTest, AboutWindowShowsTheVersionInItsColours) {
  // The label text and picture size are copied out while the dialog's windows exist, because they
  // are gone once DoModal returns. The label's colours and weight are read afterwards from the C++
  // object.
  struct Probe : CAboutDlg {
    using CAboutDlg::CAboutDlg;
    BOOL OnInitDialog() override {
      const BOOL result = CAboutDlg::OnInitDialog();
      VersionLabel().GetWindowText(text);
      // The picture: the program's own artwork, registered as bitmap 144.
      if (HBITMAP picture = reinterpret_cast<HBITMAP>(SendDlgItemMessage(IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0)))
        ::GetObject(picture, sizeof(bitmap), &bitmap);
      return result;
    }
    CString text;
    // Stays all zero if the control holds no picture, so the size checks then fail.
    BITMAP bitmap{};
  } about(document_.get());
  // Queued before DoModal because that call blocks; key 27 is Esc, which closes the window after
  // the screenshot.
  host_.Script("screenshot qv_about.png\nkey 27\n");
  about.DoModal();
  host_.ResetQuit();
  EXPECT_EQ(about.text, CString(L"Version 1.80"));
  EXPECT_EQ(about.bitmap.bmWidth, kAboutPictureSize.cx);
  EXPECT_EQ(about.bitmap.bmHeight, kAboutPictureSize.cy);
  EXPECT_TRUE(about.VersionLabel().IsBold());
  EXPECT_EQ(about.VersionLabel().GetTextColor(), CAboutDlg::kTextColour);
  EXPECT_EQ(about.VersionLabel().GetBkColor(), CAboutDlg::kBackColour);
}

}  // namespace
