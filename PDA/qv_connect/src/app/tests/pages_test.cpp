// The main sheet's pages run for real inside the sheet's modal loop, against a scripted
// recorder: the device page's labels, the flight page's list and downloads into the flight
// folder with the progress window and its Cancel, and the transfer pages' buttons, choosers
// and the question before a changed database is thrown away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/app/declaration_sheet.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/route_dialogs.h"
#include "PDA/qv_connect/src/app/file_choosers.h"
#include "PDA/qv_connect/src/app/flight_sheet.h"
#include "PDA/qv_connect/src/app/info_sheet.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/app/transfer_sheets.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "fake_driver.h"
#include "list_texts.h"
#include "mfc/file.h"
#include "host/headless.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;

// A recorder that writes the flights it is asked for, block by block through the progress
// window, and can have the pilot press Esc half way through one flight.
class WritingDriver : public FakeDriver {
 public:
  using FakeDriver::FakeDriver;
  // Index of the flight to interrupt; -1 matches no index, so by default every flight is written
  // to its end.
  int escAtFlight = -1;
  // Holds one entry for each DownloadFlight call, taken before the first block, so a cancelled
  // flight is listed here but not in writtenPaths.
  std::vector<std::wstring> progressTexts;
  std::vector<std::wstring> writtenPaths;

  // The flight is gathered in memory and its file is opened only after the tenth block. A cancel
  // therefore returns before anything is created, which is why the Esc test can expect no file at
  // all for the interrupted flight.
  SerErrorCode DownloadFlight(int index, const CString& path, int, IDriverProgress* progress) override {
    ++calls["flight"];
    wchar_t text[128] = {};
    progress->GetText(text, 128);
    progressTexts.push_back(text);
    // Range 0 to 10 with step 1 matches the ten blocks below, one StepIt for each.
    progress->SetRange(0, 10);
    progress->SetStep(1);
    progress->SetPos(0);
    std::string igc = "AXXX" + std::to_string(index) + "\r\n";
    for (int block = 0; block < 10; ++block) {
      // The key is only queued here, in front of block 5's step. It has to be handled by the
      // progress window during one of the remaining steps, so that IsCancelled turns true before
      // the loop ends and the file is written.
      if (index == escAtFlight && block == 5) ::PostMessage(::GetActiveWindow(), WM_CHAR, 27, 0);
      progress->StepIt();
      if (progress->IsCancelled()) return SER_ERR_Cancelled;
      igc.append("B").append(std::to_string(block)).append("\r\n");
    }
    CFile out;
    // A file that cannot be opened is reported as a write error and leaves no entry in
    // writtenPaths.
    if (!out.Open(path, CFile::modeCreate | CFile::modeWrite)) return SER_ERR_Write;
    out.Write(igc.data(), static_cast<UINT>(igc.size()));
    out.Close();
    writtenPaths.push_back(path.Str());
    return SER_ERR_Ok;
  }
  // Makes up one entry for each of the `flights` configured on the driver, each a day later than
  // the one before. Entry 1 is 11 July 2026, 11:05:00 to 16:30:15, flight1.igc. Keep the count at
  // 12 or fewer: entry 11 starts at minute 55, and entry 12 would need minute 60.
  SerErrorCode DownloadFlightList(CFlightDirList& list, IDriverProgress*) override {
    ++calls["flightlist"];
    for (int i = 0; i < flights; ++i) {
      std::tm day{};
      // std::tm counts years from 1900 and months from 0, so 126 and 6 mean July 2026.
      day.tm_year = 126;
      day.tm_mon = 6;
      day.tm_mday = 10 + i;
      // Both times start as copies of the day, so start and end carry the same date.
      std::tm start = day, end = day;
      start.tm_hour = 11;
      start.tm_min = 5 * i;
      end.tm_hour = 16;
      end.tm_min = 30;
      end.tm_sec = 15;
      CString name;
      name.Format(L"flight%d.igc", i);
      list.PushBack(CFlightDirEntry(i, SFlightTime::FromTm(day), SFlightTime::FromTm(start), SFlightTime::FromTm(end),
                                    L"Mia", L"", name));
    }
    return SER_ERR_Ok;
  }
};

// A main sheet that runs a test's steps once its window and pages exist, then ends.
class ScriptedSheet : public CMainPropertySheet {
 public:
  ScriptedSheet(CFDRDocument* document, std::function<void(ScriptedSheet&)> body)
      : CMainPropertySheet(document, L"pocketSorvane-Connect"), m_body(std::move(body)) {}
  BOOL OnInitDialog() override {
    const BOOL result = CMainPropertySheet::OnInitDialog();
    // Posted so that the body runs inside the modal loop, after initialisation has finished, and
    // not from within OnInitDialog.
    PostMessage(WM_APP + 30, 0, 0);
    return result;
  }
  // Runs `steps` from the sheet's queue, that is from inside whatever modal loop runs then.
  void Later(std::function<void()> steps) {
    // There is one slot only: a second call before the first steps have run replaces them. Call
    // this before the page method that opens a modal dialog, since that method does not return
    // until the steps close the dialog.
    m_later = std::move(steps);
    PostMessage(WM_APP + 32, 0, 0);
  }
  template <class Page>
  Page* Find() {
    // Takes the first page whose dynamic type fits and returns null when there is none, so callers
    // assert on the result before using it.
    for (int i = 0; i < GetPageCount(); ++i) {
      if (auto* page = dynamic_cast<Page*>(GetPage(i))) return page;
    }
    return nullptr;
  }
  template <class Page>
  Page* Show() {
    Page* page = Find<Page>();
    // A missing page leaves the active page as it is, and the null goes back to the caller.
    if (page) SetActivePage(page);
    return page;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 30) {
      m_body(*this);
      // Reached even when an ASSERT fails in the body, because that only leaves the lambda.
      // Without it the modal loop would go on and the test would hang.
      EndDialog(IDOK);
      return 0;
    }
    // With no steps stored the message goes on to the base class like any other.
    if (message == WM_APP + 32 && m_later) {
      // Moved into a local first, so the running steps may call Later again without replacing the
      // function that is being executed.
      auto steps = std::move(m_later);
      steps();
      return 0;
    }
    return CMainPropertySheet::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(ScriptedSheet&)> m_body;
  std::function<void()> m_later;
};

class PagesTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    RegisterQvResources();
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
    document_ = std::make_unique<CFDRDocument>(false);
    document_->SetFlightFolder(L"\\qv_Data\\");
    driver_ = new WritingDriver(L"Fake", 0xE03F);
    driver_->flights = 3;
    CFDRInterface& fdr = document_->GetInterface();
    fdr.RegisterDriver(driver_);
    fdr.SelectDriver(fdr.FindDriver(L"Fake"));
    platform::ui::ClearShownMessageBoxes();
    // Answers any box for which no answer was pushed, so an unexpected one cannot block a test.
    // The low four bits of the type hold the button set: a Yes/No question gets No, everything
    // else gets OK. A test that needs Yes pushes it beforehand.
    platform::ui::SetMessageBoxFallback([](UINT type, const std::wstring&) {
      return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    });
  }
  void TearDown() override {
    GetFileChoosers() = {};
    // The fallback and the pushed answers belong to the message box layer, not to this fixture, so
    // they are cleared here to keep them out of the next test.
    platform::ui::SetMessageBoxFallback(nullptr);
    platform::ui::ClearMessageBoxAnswers();
    document_.reset();
    CloseGlobalIni();
    DeviceFolderTest::TearDown();
  }
  void Connect() {
    document_->GetInterface().StartFDRMonitor(nullptr);
    // A single monitor step is enough to find the fake recorder. A failed ASSERT below leaves only
    // this helper; the caller carries on.
    document_->GetInterface().MonitorStep();
    ASSERT_TRUE(document_->GetInterface().IsConnected());
  }
  void Run(std::function<void(ScriptedSheet&)> body) {
    // The sheet lives only for this call, so page pointers obtained in the body are no longer
    // valid afterwards. Checks made after Run use the document, the driver, the files or the
    // message boxes.
    ScriptedSheet sheet(document_.get(), std::move(body));
    sheet.DoModal();
    host_.ResetQuit();
  }
  void Shot(CWnd& window, const char* name) {
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    host_.Screenshot(name);
  }
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    // The texts come in the order shown, counted from the last ClearShownMessageBoxes, which SetUp
    // calls.
    for (const auto& box : platform::ui::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The id must exist on a page whose window has been created, because the control is used without
  // a null check.
  bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Connects, brings the flights page to the front and has it read the flight list.
  CFlightSheet* FlightsRead(ScriptedSheet& sheet) {
    Connect();
    // Done after connecting and before Show looks for the page, so the search runs over the pages
    // as they stand with a recorder present. Earlier page pointers should not be kept across this
    // call.
    sheet.RebuildPages();
    CFlightSheet* page = sheet.Show<CFlightSheet>();
    if (page != nullptr) page->OnCheckFDR(true);
    return page;
  }

  platform::host::HeadlessHost host_;
  std::unique_ptr<CFDRDocument> document_;
  WritingDriver* driver_ = nullptr;  // owned by the recorder interface
};

TEST_F(PagesTest, DevicePageShowsTheRecorderOnceItAnswers) {
  Run([&](ScriptedSheet& sheet) {
    CInfoSheet* info = sheet.Find<CInfoSheet>();
    ASSERT_NE(info, nullptr);
    // The page is told the connection state directly, first false and then true, so both looks are
    // checked without waiting for a monitor to report. Text, colour and weight of the id label
    // have to change together.
    info->OnCheckFDR(false);
    CString text;
    info->IdLabel().GetWindowText(text);
    EXPECT_EQ(text, CString(L"Searching for logger..."));
    EXPECT_EQ(info->IdLabel().GetTextColor(), CInfoSheet::kNoDevice);
    EXPECT_FALSE(info->IdLabel().IsBold());
    info->VersionLabel().GetWindowText(text);
    EXPECT_EQ(text, CString(L"-"));
    Shot(sheet, "qv_device_page_searching.png");

    Connect();
    info->OnCheckFDR(true);
    info->IdLabel().GetWindowText(text);
    EXPECT_EQ(text, CString(L"A1B"));
    EXPECT_EQ(info->IdLabel().GetTextColor(), CInfoSheet::kDevice);
    EXPECT_TRUE(info->IdLabel().IsBold());
    Shot(sheet, "qv_device_page.png");
  });
}

TEST_F(PagesTest, FlightPageListsTheFlightsAndDownloadsTheSelectedIntoTheFlightFolder) {
  document_->SetNotifyLongOperations(true);
  Run([&](ScriptedSheet& sheet) {
    CFlightSheet* page = FlightsRead(sheet);
    ASSERT_NE(page, nullptr);
    CFDRListCtrl& list = page->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0).Str(), L"07/10/2026");  // the handheld's short date
    EXPECT_EQ(list.GetItemText(1, 1).Str(), L"11:05:00 AM");
    EXPECT_EQ(list.GetItemText(2, 3), CString(L"Mia"));
    for (int column = 0; column < 3; ++column) qvtest::ExpectColumnShowsItsTextsWhole(list, column, "flight list");
    EXPECT_FALSE(Enabled(page, IDC_FLIGHT_DOWNLOAD));
    for (int row = 0; row < 3; ++row) list.SelectItem(row, true);
    // The selection change is also reported by hand with LVN_ITEMCHANGED, the notification from
    // which the page works out whether Download is available.
    NMLISTVIEW changed{};
    changed.hdr.idFrom = IDC_FLIGHT_LIST;
    changed.hdr.code = LVN_ITEMCHANGED;
    page->SendMessage(WM_NOTIFY, IDC_FLIGHT_LIST, reinterpret_cast<LPARAM>(&changed));
    EXPECT_TRUE(Enabled(page, IDC_FLIGHT_DOWNLOAD));
    Shot(sheet, "qv_flight_page.png");

    // Returns only after the whole series, so the sheet's enabled state can be checked straight
    // after it.
    page->DownloadSelected();
    EXPECT_TRUE(sheet.IsWindowEnabled());  // given back after the series
  });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(root_ / "qv_Data" / ("flight" + std::to_string(i) + ".igc"))) << i;
  EXPECT_EQ(driver_->progressTexts,
            (std::vector<std::wstring>{L"Reading flight track 0...", L"Reading flight track 1...", L"Reading flight track 2..."}));
  // Three flights produce one box naming them all, not one box for each.
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                            L"The flight logs flight0.igc, flight1.igc, flight2.igc are saved in \\qv_Data\\."}));
}

TEST_F(PagesTest, EscDuringAFlightStopsTheSeriesAndKeepsTheFlightsAlreadyWritten) {
  document_->SetNotifyLongOperations(true);
  driver_->escAtFlight = 1;
  Run([&](ScriptedSheet& sheet) {
    Connect();
    sheet.RebuildPages();
    CFlightSheet* page = sheet.Show<CFlightSheet>();
    page->OnCheckFDR(true);
    for (int row = 0; row < 3; ++row) page->List().SelectItem(row, true);
    page->DownloadSelected();
  });
  EXPECT_TRUE(fs::exists(root_ / "qv_Data" / "flight0.igc"));
  EXPECT_FALSE(fs::exists(root_ / "qv_Data" / "flight1.igc"));
  // Flight 0 is written, flight 1 is interrupted, and flight 2 is never asked for, which makes two
  // calls.
  EXPECT_EQ(driver_->Calls("flight"), 2);
  const auto shown = Messages();
  // The cancel is reported first, then the summary. It names only flight0.igc and uses the
  // singular wording, so the count comes from the flights written and not from the three selected.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], GetSerErrorText(SER_ERR_Cancelled).Str());
  EXPECT_EQ(shown[1], L"The flightlog flight0.igc was saved in \\qv_Data\\.");
}

TEST_F(PagesTest, FlightPageWithoutNotificationAndAfterTheConnectionGoes) {
  document_->SetNotifyLongOperations(false);
  Run([&](ScriptedSheet& sheet) {
    Connect();
    sheet.RebuildPages();
    CFlightSheet* page = sheet.Show<CFlightSheet>();
    page->OnCheckFDR(true);
    page->List().SelectItem(0, true);
    page->DownloadSelected();
    // The loss of the connection has to empty both the page's list and the document's copy of it.
    page->OnCheckFDR(false);
    EXPECT_EQ(page->List().GetItemCount(), 0);
    EXPECT_EQ(document_->GetFlightList().GetCount(), 0);
  });
  EXPECT_TRUE(fs::exists(root_ / "qv_Data" / "flight0.igc"));
  EXPECT_TRUE(Messages().empty());
}

// The cable comes out while another page is in front: the flight list goes with the
// connection, and the flights page reads the directory again on its next visit.
TEST_F(PagesTest, ALostConnectionEmptiesTheFlightListWhileAnotherPageIsInFront) {
  Run([&](ScriptedSheet& sheet) {
    CFlightSheet* page = FlightsRead(sheet);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->List().GetItemCount(), 3);
    ASSERT_NE(sheet.Show<CDeclarationSheet>(), nullptr);
    CFDRInterface& fdr = document_->GetInterface();
    // The fake stops answering, so the next monitor step drops the connection; setting it back to
    // true lets one further step restore it.
    driver_->present = false;
    fdr.MonitorStep();  // the keep-alive goes unanswered
    ASSERT_FALSE(fdr.IsConnected());
    // The handler is called directly because the body occupies the sheet's message loop, so a
    // posted notification would not arrive before the checks below.
    sheet.OnCheckFDR(0, 0);
    EXPECT_EQ(document_->GetFlightList().GetCount(), 0);
    EXPECT_EQ(page->List().GetItemCount(), 0);
    driver_->present = true;
    fdr.MonitorStep();
    sheet.OnCheckFDR(1, 0);
    sheet.Show<CFlightSheet>();
    page->SendMessage(WM_CHECK_FDR, 0, 0);  // what the page posts itself when it comes to the front
    EXPECT_EQ(page->List().GetItemCount(), 3);
  });
  // One reading for each of the two connections. Had the page read the list again while the
  // declaration page was in front, the count would be higher.
  EXPECT_EQ(driver_->Calls("flightlist"), 2);
}

TEST_F(PagesTest, TurnpointPageButtonsFollowTheRecorderAndTheFile) {
  // One turnpoint record, written before LoadDatabase so that there is something to send.
  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "1;00001;Alpha;4830000N;00930000E;500;W;;\n");
  ASSERT_TRUE(document_->LoadDatabase(CString(), true));
  Run([&](ScriptedSheet& sheet) {
    sheet.RebuildPages();
    CTPSheet* page = sheet.Show<CTPSheet>();
    ASSERT_NE(page, nullptr);
    // The state is passed in directly. Without a recorder only Browse is usable; once connected,
    // Read and Send join it.
    page->UpdateControls(false);
    EXPECT_FALSE(Enabled(page, IDC_TRANSFER_READ));
    EXPECT_FALSE(Enabled(page, IDC_TRANSFER_SEND));
    EXPECT_TRUE(Enabled(page, IDC_TRANSFER_BROWSE));
    Connect();
    page->UpdateControls(true);
    EXPECT_TRUE(Enabled(page, IDC_TRANSFER_READ));
    EXPECT_TRUE(Enabled(page, IDC_TRANSFER_SEND));
    CString note;
    page->Note().GetWindowText(note);
    EXPECT_EQ(note, CString(L""));
    Shot(sheet, "qv_tp_page.png");
    page->SendMessage(WM_COMMAND, IDC_TRANSFER_SEND);
    EXPECT_EQ(driver_->Calls("updata"), 1);
  });
}

TEST_F(PagesTest, ARecorderWithoutTheCapabilityGetsTheNote) {
  Run([&](ScriptedSheet& sheet) {
    // This page is a local of the body, added to the sheet by hand, while the sheet itself
    // outlives the body.
    CAirspaceSheet page(document_.get(), &sheet);
    sheet.AddPage(&page);
    sheet.SetActivePage(&page);
    document_->GetInterface().SelectDriver(document_->GetInterface().FindDriver(L"Volkslogger"));
    page.UpdateControls(false);
    CString note;
    page.Note().GetWindowText(note);
    EXPECT_EQ(note, CString(L"This funciton is not available for this device"));
    EXPECT_FALSE(Enabled(&page, IDC_TRANSFER_BROWSE));
    Shot(sheet, "qv_airspace_page_not_available.png");
    // The page must leave the front and then the sheet before the body ends and destroys it. Use
    // EXPECT, not ASSERT, in the lines above: an early return would skip this and leave the sheet
    // pointing at a destroyed page.
    sheet.SetActivePage(0);
    sheet.RemovePage(&page);
  });
}

TEST_F(PagesTest, ChoosersCancelByTheirOwnRules) {
  document_->SetAirspaceFileName(L"\\qv_Data\\alps.txt");
  document_->SetFirmwareFileName(L"\\qv_Data\\old.bin");
  // An empty path is how a chooser reports Cancel. The airspace page then keeps the name it had,
  // while the firmware page gives its name up and turns Send off.
  GetFileChoosers().browseForFile = [](const CString&, const CString&) { return CString(); };
  Run([&](ScriptedSheet& sheet) {
    sheet.RebuildPages();
    CAirspaceSheet* airspace = sheet.Show<CAirspaceSheet>();
    ASSERT_NE(airspace, nullptr);
    airspace->SendMessage(WM_COMMAND, IDC_TRANSFER_BROWSE);
    EXPECT_EQ(airspace->FileName(), CString(L"\\qv_Data\\alps.txt"));
    Shot(sheet, "qv_airspace_page.png");
    CFirmwareSheet* firmware = sheet.Show<CFirmwareSheet>();
    ASSERT_NE(firmware, nullptr);
    Shot(sheet, "qv_firmware_page.png");
    firmware->SendMessage(WM_COMMAND, IDC_TRANSFER_BROWSE);
    EXPECT_EQ(firmware->FileName(), CString(L""));
    EXPECT_FALSE(Enabled(firmware, IDC_TRANSFER_SEND));
  });
  EXPECT_EQ(document_->GetAirspaceFileName(), CString(L"\\qv_Data\\alps.txt"));
  EXPECT_EQ(document_->GetFirmwareFileName(), CString(L""));
}

TEST_F(PagesTest, ACancelledTurnpointChooserAsksBeforeThrowingChangesAway) {
  struct Case {
    int answer;
    bool saved;
  };
  // Both answers are played against a freshly written file: Yes has to rewrite it, No has to leave
  // it alone.
  for (const Case c : {Case{IDYES, true}, Case{IDNO, false}}) {
    SCOPED_TRACE(c.answer);
    qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "");
    document_->LoadDatabase(CString(), true);
    document_->GetDatabase().SetModified();  // a Read or a route edit
    GetFileChoosers().browseForFileOfTypes = [](CFDRDatabase&, int&) { return CString(); };
    // Cleared in each round so that the first entry read below belongs to this round's question.
    platform::ui::ClearShownMessageBoxes();
    platform::ui::PushMessageBoxAnswer(c.answer);
    const auto before = fs::last_write_time(root_ / "qv_Data" / "turnpoint.txt");
    // The file is dated back an hour so that a save shows even where file times are coarse. With a
    // file from 12:00 the mark is 11:00: a save moves the time past it, and No leaves it exactly
    // there, which does not count as later.
    fs::last_write_time(root_ / "qv_Data" / "turnpoint.txt", before - std::chrono::hours(1));
    Run([&](ScriptedSheet& sheet) {
      sheet.RebuildPages();
      CTPSheet* page = sheet.Show<CTPSheet>();
      ASSERT_NE(page, nullptr);
      page->SendMessage(WM_COMMAND, IDC_TRANSFER_BROWSE);
    });
    const auto shown = Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], L"The turnpoint database was changed. Save changes?");
    EXPECT_EQ(fs::last_write_time(root_ / "qv_Data" / "turnpoint.txt") > before - std::chrono::hours(1), c.saved);
  }
}

class DeclarationTest : public PagesTest {
 protected:
  // Adds four named points to the document the base fixture built. Tests address them by name
  // through IdOf and do not rely on fixed id numbers.
  void SetUp() override {
    PagesTest::SetUp();
    CFDRDatabase& database = document_->GetDatabase();
    const struct {
      const wchar_t* name;
      double lat, lon;
    } points[] = {{L"Alpha", 47.0, 8.0}, {L"Bravo", 47.2, 8.3}, {L"Charlie", 47.5, 8.1}, {L"Delta", 46.9, 7.8}};
    for (const auto& p : points) {
      TurnpointPtr tp(new CTurnpoint());
      tp->m_name = p.name;
      tp->m_latitude = p.lat;
      tp->m_longitude = p.lon;
      database.AddTurnpoint(tp, true);
    }
  }
  void TearDown() override {
    // The hook is static, and tests store lambdas in it that refer to their own local variables,
    // so it must not outlive the test.
    CEditRouteDlg::sPickTurnpoint = nullptr;
    PagesTest::TearDown();
  }
  // The name must be in the database; the result of the search is used without a null check.
  int IdOf(const wchar_t* name) { return document_->GetDatabase().FindTurnpointByName(name)->m_id; }
  static CEditRouteDlg* ActiveEditor() {
    // Gives null when the active window has no permanent CWnd object or is another kind of window,
    // so the steps assert on it before use.
    return dynamic_cast<CEditRouteDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  }
  std::vector<std::wstring> PointNames(const RoutePtr& route) {
    std::vector<std::wstring> names;
    for (int i = 0; i < route->GetPointCount(); ++i) names.push_back(route->GetPoint(i)->m_name.Str());
    return names;
  }
};

TEST_F(DeclarationTest, NewThenInsertStartsARouteWithFourPointsAndUploadsIt) {
  document_->SetNotifyLongOperations(true);
  const int bravo = IdOf(L"Bravo");
  // Stands in for the turnpoint dialog: it sets the id and returns true, as if the pilot had
  // picked Bravo.
  CEditRouteDlg::sPickTurnpoint = [&](CFDRDocument*, int& id, CWnd*) {
    id = bravo;
    return true;
  };
  Run([&](ScriptedSheet& sheet) {
    Connect();
    sheet.RebuildPages();
    CDeclarationSheet* page = sheet.Show<CDeclarationSheet>();
    ASSERT_NE(page, nullptr);
    page->SetDlgItemText(IDC_DECL_PILOT, L"Mia Muster");
    // Queued before NewRoute, which opens the editor modally and comes back only after these steps
    // have called EndDialog.
    sheet.Later([&] {
      CEditRouteDlg* editor = ActiveEditor();
      ASSERT_NE(editor, nullptr);
      // The route is still empty here, and one Insert fills it with four points, all the picked
      // Bravo. The selection then stands on row 1, the second point.
      editor->Insert();
      EXPECT_EQ(editor->List().GetFirstSelected(), 1);
      EXPECT_EQ(editor->List().GetItemCount(), 5);  // four points and the total row
      Shot(*editor, "qv_edit_route.png");
      editor->EndDialog(IDOK);
    });
    page->NewRoute();
    const RoutePtr route = document_->GetDeclaration().GetRoute();
    ASSERT_TRUE(route);
    CString expectedName;
    expectedName.Format(L"Route %d", route->GetId());
    EXPECT_EQ(route->GetName(), expectedName);
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"Bravo", L"Bravo", L"Bravo", L"Bravo"}));
    EXPECT_EQ(document_->GetRouteId(), route->GetId());
    CString shown;
    page->RouteLabel().GetWindowText(shown);
    EXPECT_EQ(shown, expectedName);
    Shot(sheet, "qv_declaration_page.png");
    // Sending has to take over the pilot typed into the edit field above; the check after Run
    // finds that name in the declaration.
    page->Send();
  });
  EXPECT_EQ(driver_->Calls("updecl"), 1);
  EXPECT_EQ(document_->GetDeclaration().GetPilot(), CString(L"Mia Muster"));  // typed texts go first
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"The declaration was transferred successful to the Logger."}));
}

// A route the recorder cannot hold whole is refused on the page, with the recorder's bounds,
// and never reaches the driver.
TEST_F(DeclarationTest, ARouteTheRecorderCannotHoldWholeIsNotSent) {
  document_->SetNotifyLongOperations(true);
  // The accepted range is 4 to 12 points. The first Send has no route and counts as 0, the second
  // has a single point, so both fall below 4 and each gives its own message.
  driver_->declarationRange = {4, 12};
  Run([&](ScriptedSheet& sheet) {
    Connect();
    sheet.RebuildPages();
    CDeclarationSheet* page = sheet.Show<CDeclarationSheet>();
    ASSERT_NE(page, nullptr);
    page->Send();  // no route yet
    RoutePtr route(new CRoute);
    route->AddPoint(document_->GetDatabase().FindTurnpointByName(L"Bravo"));
    document_->GetDeclaration().SetRoute(route);
    page->Send();
  });
  EXPECT_EQ(driver_->Calls("updecl"), 0);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                            L"This logger takes a declared route of 4 to 12 points, but the route has 0. The "
                            L"declaration was not sent.",
                            L"This logger takes a declared route of 4 to 12 points, but the route has 1. The "
                            L"declaration was not sent."}));
}

// Legs of more than a thousand kilometres: the roles, lengths and courses are read whole,
// the editor has its own OK on the screen, and the page shows the route it closed on.
TEST_F(DeclarationTest, TheRouteEditorShowsItsNumbersWholeAndClosesWithItsOwnOk) {
  CFDRDatabase& database = document_->GetDatabase();
  TurnpointPtr far(new CTurnpoint());
  far->m_name = L"Echo";
  // Echo lies 10.5 degrees north of Alpha on the same meridian. At roughly 111 km a degree that
  // leg alone is about 1170 km.
  far->m_latitude = 57.5;
  far->m_longitude = 8.0;
  database.AddTurnpoint(far, true);
  RoutePtr route(new CRoute());
  database.AddRoute(route, true, true);
  route->SetName(L"Long");
  for (const wchar_t* name : {L"Alpha", L"Echo", L"Delta", L"Echo", L"Alpha"}) route->AddPoint(database.FindTurnpointByName(name));
  document_->SetRouteId(route->GetId());
  database.SetDeclaredRoute(route->GetId());
  Run([&](ScriptedSheet& sheet) {
    sheet.RebuildPages();
    CDeclarationSheet* page = sheet.Show<CDeclarationSheet>();
    ASSERT_NE(page, nullptr);
    sheet.Later([&] {
      CEditRouteDlg* e = ActiveEditor();
      ASSERT_NE(e, nullptr);
      // The five points fill rows 0 to 4, so row 5 is the total. A length such as 999.9 has five
      // characters, hence the demand for more.
      EXPECT_GT(e->List().GetItemText(5, 2).GetLength(), 5) << "the total is meant to pass a thousand";
      for (int column : {0, 2, 3}) qvtest::ExpectColumnShowsItsTextsWhole(e->List(), column, "route points");
      CWnd* ok = e->GetDlgItem(IDOK);
      ASSERT_NE(ok, nullptr);
      EXPECT_TRUE(ok->IsWindowVisible());
      Shot(*e, "qv_edit_route_long.png");
      // Removes the second Echo, leaving Alpha, Echo, Delta, Alpha. The route is now shorter, so a
      // page that kept its old length would fail the label check after EditRoute returns.
      route->RemovePoint(3);  // a change the editor made, then the pilot's tap on OK
      // Clicks the real button instead of calling EndDialog, so the dialog's own handling of OK is
      // what closes it.
      ok->SendMessage(BM_CLICK);
    });
    page->EditRoute();
    CString shown;
    page->LengthLabel().GetWindowText(shown);
    EXPECT_EQ(shown, FormatDistance(route->GetLength(), true, kUnitDefault, L"%3.1f"));
  });
}

TEST_F(DeclarationTest, InsertAfterTheSelectedPointAndDeleteTheLastPoint) {
  CFDRDatabase& database = document_->GetDatabase();
  RoutePtr route(new CRoute());
  database.AddRoute(route, true, true);
  for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Alpha"}) {
    route->AddPoint(database.FindTurnpointByName(name));
  }
  const int charlie = IdOf(L"Charlie");
  CEditRouteDlg::sPickTurnpoint = [&](CFDRDocument*, int& id, CWnd*) {
    id = charlie;
    return true;
  };
  // Queued before the dialog opens, because the fallback would answer No and the point would stay.
  platform::ui::PushMessageBoxAnswer(IDYES);  // "Delete turnpoint Alpha?"
  Run([&](ScriptedSheet& sheet) {
    sheet.Later([&] {
      CEditRouteDlg* e = ActiveEditor();
      ASSERT_NE(e, nullptr);
      // Row 1 is Bravo, so the new Charlie goes to row 2, ahead of the Charlie already there, and
      // the selection follows it.
      e->List().SelectItem(1, true);  // point 2 of 5
      e->Insert();
      EXPECT_EQ(e->List().GetFirstSelected(), 2);
      EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie", L"Charlie", L"Delta", L"Alpha"}));
      // Insert left row 2 selected; it is released first so that only the last point is marked for
      // deletion.
      e->List().SelectItem(2, false);
      e->List().SelectItem(5, true);  // the last point
      // After the insertion the points are rows 0 to 5 and the total is row 6. Deleting row 5
      // moves the total up into its place, and that row does not accept the selection, so Delete
      // and Change are turned off.
      e->Delete();
      EXPECT_EQ(e->List().GetSelectedCount(), 0u);  // the total row refuses
      EXPECT_FALSE(e->GetDlgItem(IDC_POINT_DELETE)->IsWindowEnabled());
      EXPECT_FALSE(e->GetDlgItem(IDC_POINT_CHANGE)->IsWindowEnabled());
      e->EndDialog(IDOK);
    });
    CEditRouteDlg dialog(document_.get(), route->GetId(), &sheet);
    dialog.DoModal();
  });
  // Five points, one inserted and one deleted, make five again.
  EXPECT_EQ(route->GetPointCount(), 5);
  EXPECT_TRUE(database.IsModified());
}

TEST_F(DeclarationTest, TurnpointFilterNarrowsTheOwnerDataList) {
  Run([&](ScriptedSheet& sheet) {
    sheet.Later([&] {
      auto* dialog = dynamic_cast<CSelectTurnpointDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->List().GetItemCount(), 4);
      EXPECT_EQ(dialog->List().GetFirstSelected(), 2);  // the preselected Charlie
      // A single letter is matched against the start of the name only: all four names contain an
      // a, yet just Alpha stays.
      dialog->SetDlgItemText(IDC_TP_FILTER, L"a");
      EXPECT_EQ(dialog->List().GetItemCount(), 1);  // names beginning with A
      // From two letters on the text may stand anywhere in the name, and case does not matter:
      // "ar" leaves only Charlie.
      dialog->SetDlgItemText(IDC_TP_FILTER, L"ar");
      EXPECT_EQ(dialog->List().GetItemCount(), 1);  // Charlie contains AR
      EXPECT_EQ(dialog->List().GetItemText(0, 0), CString(L"Charlie"));
      Shot(*dialog, "qv_select_turnpoint.png");
      dialog->SetDlgItemText(IDC_TP_FILTER, L"");
      EXPECT_EQ(dialog->List().GetItemCount(), 4);
      // Charlie is still selected, so it is released before row 3, Delta, is chosen.
      dialog->List().SelectItem(2, false);
      dialog->List().SelectItem(3, true);
      dialog->EndDialog(IDOK);
    });
    CSelectTurnpointDlg dialog(document_.get(), IdOf(L"Charlie"), &sheet);
    dialog.DoModal();
    // Read from the dialog object after it has closed; the choice made in the list has to replace
    // the preselected Charlie.
    EXPECT_EQ(dialog.turnpointId, IdOf(L"Delta"));
  });
}

}  // namespace
