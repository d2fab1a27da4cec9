// The main sheet: the pages each driver's capabilities give, the notices it passes on, the
// options round trip and the missing flight folder; its picture for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/info_sheet.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "PDA/qv_connect/src/app/program_icon.h"
#include "host/headless.h"
#include "host/icon_sheet.h"
#include "ui/icons.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;

class MainSheetTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    RegisterQvResources();
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
    document_ = std::make_unique<CFDRDocument>(false);
  }
  void TearDown() override {
    CMainPropertySheet::sRunOptions = nullptr;
    platform::ui::ClearMessageBoxAnswers();
    document_.reset();
    CloseGlobalIni();
    DeviceFolderTest::TearDown();
  }
  std::vector<std::wstring> Tabs(CMainPropertySheet& sheet) {
    std::vector<std::wstring> tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPage(i)->GetCaption().Str());
    return tabs;
  }
  std::unique_ptr<CFDRDocument> document_;
};

TEST_F(MainSheetTest, ThePagesFollowTheDriversCapabilities) {
  struct Case {
    const wchar_t* driver;
    std::vector<std::wstring> tabs;
  };
  const Case cases[] = {
      {L"ZS1", {L"Info", L"TP", L"Airspace", L"Airports", L"Firmware"}},
      {L"Volkslogger", {L"Info", L"Flights", L"Declaratiion", L"TP"}},
      {L"FLARM", {L"Info", L"Flights", L"Declaratiion"}},
  };
  CMainPropertySheet sheet(document_.get(), L"pocketSorvane-Connect");
  CInfoSheet info(document_.get(), &sheet);
  sheet.AddPage(&info);
  CFDRInterface& fdr = document_->GetInterface();
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.driver).Str().size());
    fdr.SelectDriver(fdr.FindDriver(c.driver));
    sheet.RebuildPages();
    EXPECT_EQ(Tabs(sheet), c.tabs);
  }
  while (sheet.GetPageCount() > 0) sheet.RemovePage(0);
}

class SheetRunTest : public MainSheetTest {
 protected:
  void SetUp() override {
    MainSheetTest::SetUp();
    OpenDebugLog(L"\\qv_Prog\\qv_conn.log", kLogLevelInfo);
  }
  void TearDown() override {
    CloseDebugLog();
    MainSheetTest::TearDown();
  }
  std::wstring LogText() {
    const std::string bytes = qvtest::ReadBytes(root_ / "qv_Prog" / "qv_conn.log");
    return bytes.size() < 2 ? std::wstring() : platform::DecodeUtf16Le(bytes.data() + 2, bytes.size() - 2);
  }
  // Runs the sheet with `script`; the options runner answers `answer` and notes whether the
  // monitor was stopped while it ran.
  void Run(const std::string& script, INT_PTR answer) {
    platform::host::HeadlessHost host;
    CMainPropertySheet::sRunOptions = [&](CFDRDocument*, CWnd*) {
      ++optionRuns;
      monitoringDuringOptions = document_->GetInterface().IsMonitoring();
      return answer;
    };
    host.Script(script);
    CMainPropertySheet sheet(document_.get(), L"pocketSorvane-Connect");
    sheet.DoModal();
    host.ResetQuit();
  }
  int optionRuns = 0;
  bool monitoringDuringOptions = true;
};

// File (the command bar's first button), then Options, the menu's first entry.
constexpr const char* kOpenOptions = "tap 8 307\ntap 30 265\n";

TEST_F(SheetRunTest, OptionsStopTheMonitorAndAnOkTellsThePage) {
  fs::create_directories(root_ / "qv_data");
  Run(std::string("screenshot qv_main_sheet.png\n") + kOpenOptions, IDOK);
  EXPECT_EQ(optionRuns, 1);
  EXPECT_FALSE(monitoringDuringOptions);
  const std::wstring log = LogText();
  const size_t options = log.find(L"calling settings dialog");
  ASSERT_NE(options, std::wstring::npos);
  EXPECT_NE(log.find(L"CFDRInterface::StartFDRMonitor", options), std::wstring::npos);  // started again
  EXPECT_NE(log.find(L"CMainPropertySheet::OnOptChanged", options), std::wstring::npos);
}

TEST_F(SheetRunTest, TheSheetCarriesTheProgramsIcon) {
  HICON shown = nullptr;
  CMainPropertySheet::sRunOptions = nullptr;
  platform::host::HeadlessHost host;
  CMainPropertySheet::sRunOptions = [&](CFDRDocument*, CWnd* sheet) {
    shown = sheet ? sheet->GetIcon(TRUE) : nullptr;
    return static_cast<INT_PTR>(IDCANCEL);
  };
  host.Script(kOpenOptions);
  CMainPropertySheet sheet(document_.get(), L"pocketSorvane-Connect");
  sheet.DoModal();
  host.ResetQuit();
  ASSERT_TRUE(platform::ui::IsIcon(shown));
  EXPECT_EQ(shown, LoadIcon(nullptr, MAKEINTRESOURCE(kQvProgramIcon)));
  platform::ui::IconPixels pixels;
  ASSERT_TRUE(platform::ui::GetIconPixels(shown, pixels));
  EXPECT_EQ(pixels.width, 32);
  EXPECT_EQ(pixels.alpha[0], 0) << "the corner beside the handheld";
  EXPECT_TRUE(platform::host::WriteIconSheet(shown, "icon_shots/qv_conn_icon.png"));
}

TEST_F(SheetRunTest, CancelledOptionsStillRestartTheMonitorButChangeNothing) {
  fs::create_directories(root_ / "qv_data");
  Run(kOpenOptions, IDCANCEL);
  EXPECT_EQ(optionRuns, 1);
  const std::wstring log = LogText();
  const size_t options = log.find(L"calling settings dialog");
  ASSERT_NE(options, std::wstring::npos);
  EXPECT_NE(log.find(L"CMainPropertySheet::OnCheckFDR", options), std::wstring::npos);  // "not connected"
  EXPECT_NE(log.find(L"CFDRInterface::StartFDRMonitor", options), std::wstring::npos);
  EXPECT_EQ(log.find(L"OnOptChanged"), std::wstring::npos);
}

TEST_F(SheetRunTest, AMissingFlightFolderIsReportedAndTheOptionsOpen) {
  document_->SetFlightFolder(L"\\gone\\");
  platform::ui::ClearShownMessageBoxes();
  Run("answer 1\n", IDCANCEL);
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"The folder \\gone\\ does not exist. Please select a valid folder.");
  EXPECT_EQ(optionRuns, 1);
}

}  // namespace
