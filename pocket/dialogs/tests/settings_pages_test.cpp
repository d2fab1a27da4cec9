// The settings pages headless, as the pilot uses them: what OK stores, what Esc leaves,
// the page button's cycle, the value fields' selection and steps, the declaration's
// keyboard and lock, the menus-and-keys editor. Each page leaves a screenshot in
// settings_pages/ of the test's working folder.
#include <gtest/gtest.h>

#include "pocket/map/tests/display_link_fakes.h"

#include "pocket/position/tests/fix_store_link_fakes.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/headless.h"
#include "kernel/sync_classes.h"
#include "mfc/framework.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/atmosphere.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_names.h"
#include "pocket/dialogs/dlg_altitudes.h"
#include "pocket/dialogs/dlg_declaration.h"
#include "pocket/dialogs/dlg_flight_computer.h"
#include "pocket/dialogs/dlg_interfaces.h"
#include "pocket/dialogs/dlg_menus_keys.h"
#include "pocket/dialogs/dlg_units.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/map/display_links.h"
#include "pocket/map/tiles.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/fixes.h"
#include "pocket/position/nmea_log.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/position_peers.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_serial.h"
#include "pocket/dialogs/tests/script_lines.h"

namespace {

using platform::host::HeadlessHost;
using platform::host::HeadlessOptions;

// The screen point of a dialog-unit rectangle's centre (the pages fill the screen).
POINT Centre(short x, short y, short w, short h) {
  // The rectangle is mapped from dialog units to pixels before it is halved, so the point is the
  // centre of the control as it lies on the screen.
  RECT r{x, y, x + w, y + h};
  MapDialogRect(nullptr, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// These three points are worked out while the globals are initialised, before a fixture has made
// its HeadlessHost, so MapDialogRect has to answer without a host here.
const POINT kOkButton = Centre(60, 96, 24, 12);
const POINT kEsc = Centre(2, 96, 24, 12);
const POINT kNext = Centre(28, 96, 30, 12);

// A page whose controls the test sets up once it is initialised, as the pilot would.
template <class Page>
class Driven : public Page {
 public:
  // Runs inside DoModal, once the page has filled its controls from the settings and before the
  // script's taps arrive. What it selects or types is therefore what a scripted OK stores or a
  // scripted Esc drops.
  std::function<void(Driven&)> prepare;
  BOOL OnInitDialog() override {
    // The page's own initialisation has to come first: it fills the lists and fields, and would
    // otherwise overwrite what the test sets.
    Page::OnInitDialog();
    if (prepare) prepare(*this);
    return TRUE;
  }
  using Page::PressStep;
  using Page::SelectFieldAt;
  // CB_SETCURSEL sends no notification to the parent, so the page learns of the new selection only
  // when it reads the list itself, as it does on OK. Use Choose where the page must react at once.
  void Select(int list, int index) { this->SendDlgItemMessage(list, CB_SETCURSEL, WPARAM(index), 0); }
  // A list's selection changed by the pilot: the page hears of it.
  void Choose(int list, int index) {
    Select(list, index);
    // Rebuilds by hand the notification that a real pick would cause: the list's id in the low
    // word, CBN_SELCHANGE in the high word and the list's window handle in lParam.
    this->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), LPARAM(this->GetDlgItem(list)->m_hWnd));
  }
  void Click(int id) {
    // BM_CLICK acts like a press and release, so a check box toggles and the page gets its click.
    // An id without a control is passed over silently; a mistyped id therefore shows up only in
    // the test's later expectations.
    if (CWnd* w = this->GetDlgItem(id)) w->SendMessage(BM_CLICK);
  }
  // Answers CB_ERR, which is -1, when the list has no selection.
  int Selection(int list) { return int(this->SendDlgItemMessage(list, CB_GETCURSEL, 0, 0)); }
  CString Text(int id) {
    CString text;
    this->GetDlgItemText(id, text);
    return text;
  }
  // Unlike Click this does not check the control for null, so the id must belong to the page.
  bool Enabled(int id) { return this->GetDlgItem(id)->IsWindowEnabled(); }
  POINT LabelCentre(int field) {
    // The index is the field's position in the page's own table, such as kFieldBaro on the
    // altitudes page or a plain 0 or 1 on the second one. The point is meant for SelectFieldAt.
    const RECT& r = this->Fields()[size_t(field)].labelRect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// Stands in for the map display and records what the pages ask of it: the number of redraws after
// a change of units, and each thumb visibility mode in the order it was applied.
class RecordingDisplay : public CDisplayLinksFake {
 public:
  void RedrawThumbs() override { ++redraws; }
  void ApplyThumbVisibility(int mode) override { modes.push_back(mode); }
  int redraws = 0;
  std::vector<int> modes;
};

// Base of all the fixtures here. It gives each test default settings, a fresh headless host, a
// recording display and a message handler that answers questions without a window. Derived
// fixtures call this SetUp before their own and this TearDown after their own, so their links go
// while the host still exists.
class SettingsPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The settings are globals that outlast a test, so they go back to their defaults first.
    // Expectations on untouched values, such as gUnitChoice[2] being 1, rest on this.
    ResetSettingsDefaults();
    HeadlessOptions options;
    options.screenshotFolder = shots_;
    std::filesystem::create_directories(shots_);
    host_ = std::make_unique<HeadlessHost>(options);
    SetDisplayLinks(&display_);
    // Both are static and still hold what the previous test left there.
    questions_.clear();
    answer_ = kIdYes;
    // The lambda captures nothing and so can reach only static members, which is why the list of
    // questions and the answer are static. A yes/no question gets answer_, a plain message gets
    // OK, and both are recorded.
    SetCoreMessageHandler([](const CString& text, UINT type) {
      questions_.push_back(text);
      return type == kMbYesNo ? answer_ : kIdOk;
    });
  }
  void TearDown() override {
    // The handler and the display link are taken out before the host goes and before display_ is
    // destroyed with the fixture, so no global is left pointing at either.
    SetCoreMessageHandler(nullptr);
    SetDisplayLinks(nullptr);
    host_.reset();
  }
  // Runs the page with `script` (a screenshot first) and answers its result.
  template <class Page>
  int Run(Driven<Page>& page, const std::string& shot, const std::string& script) {
    // A script that runs out queues a quit. One left over from an earlier Run in the same test
    // would end this page's modal loop before its taps were handled.
    host_->ResetQuit();
    // The script has to be loaded before DoModal, which does not return until the page closes. It
    // should therefore end with a tap that closes the page.
    EXPECT_TRUE(host_->Script("screenshot " + shot + ".png\n" + script));
    return int(page.DoModal());
  }

  static inline std::vector<CString> questions_;
  static inline int answer_ = kIdYes;
  const std::filesystem::path shots_ = std::filesystem::current_path() / "settings_pages";
  std::unique_ptr<HeadlessHost> host_;
  RecordingDisplay display_;
};

TEST_F(SettingsPagesTest, UnitsOkStoresTheChoiceAndRebuildsOnlyWhatShowsIt) {
  // One tile marked as done serves as the probe: it stays done while the change of units does not
  // touch the altitudes, and is freed as soon as it does.
  CTiles tiles(nullptr);
  pgTiles = &tiles;
  int slot = -1;
  tiles.FindOrAssignTile(2, 3, 0, 0, slot);
  tiles.aSlots[slot].iState = kTileDone;

  Driven<CDlgUnits> page;
  // Select takes a place in the list, not a unit number, so UnitPlace translates unit 14 into its
  // place in row 3.
  page.prepare = [](auto& p) { p.Select(IDC_UNITS_LIST0 + 3, UnitPlace(3, 14)); };  // m/min
  EXPECT_EQ(Run(page, "units", Tap(kOkButton)), kPageOk);
  EXPECT_EQ(gUnitChoice[3], 14);
  // The display is redrawn after the OK although the finished tile is kept.
  EXPECT_EQ(display_.redraws, 1);
  EXPECT_EQ(tiles.aSlots[slot].iState, kTileDone);  // no altitude shown changed

  Driven<CDlgUnits> again;
  int shown = -1;
  again.prepare = [&](auto& p) {
    // Read before anything is changed: the second opening must show the unit that the first one
    // stored.
    shown = p.Selection(IDC_UNITS_LIST0 + 3);
    p.Select(IDC_UNITS_LIST0, UnitPlace(0, 6));  // altitudes in feet
  };
  EXPECT_EQ(Run(again, "units_again", Tap(kOkButton)), kPageOk);
  EXPECT_EQ(shown, UnitPlace(3, 14));
  EXPECT_EQ(gUnitChoice[0], 6);
  EXPECT_EQ(tiles.aSlots[slot].iState, kTileFree);  // the altitude profile is drawn again
  // tiles is a local of this test, so the global pointer is cleared once the checks on it are
  // done.
  pgTiles = nullptr;

  Driven<CDlgUnits> cancelled;
  cancelled.prepare = [](auto& p) { p.Select(IDC_UNITS_LIST0 + 2, UnitPlace(2, 3)); };
  EXPECT_EQ(Run(cancelled, "units_esc", Tap(kEsc)), kPageEsc);
  // Row 2 still has its default unit 1, because Esc drops the unit 3 picked in prepare.
  EXPECT_EQ(gUnitChoice[2], 1);
}

TEST_F(SettingsPagesTest, VariationStepsByWholeDegreesAndWestShowsDashes) {
  // The setting is kept in radians, so 2.4 degrees is converted on the way in and back again for
  // the check below.
  gMagVariation = float(2.4 / kRadToDeg);
  Driven<CDlgUnits2> page;
  CString text;
  page.prepare = [&](auto& p) {
    p.Click(IDC_UNITS2_PLUS);
    text = p.Text(IDC_UNITS2_VARIATION);
    p.Select(IDC_UNITS2_ALTITUDE, 2);  // FL
  };
  EXPECT_EQ(Run(page, "units2", Tap(kOkButton)), kPageOk);
  // The text is rounded but the value keeps its fraction: 2.4 plus one degree is 3.4, which shows
  // as 3 and is stored as 3.4.
  EXPECT_EQ(text, CString(L"3"));
  EXPECT_NEAR(gMagVariation * kRadToDeg, 3.4, 1e-4);
  // Place 2 of the altitude list stands for unit 11; the list's places are not the unit numbers.
  EXPECT_EQ(gVorAltUnit, 11);

  gMagVariation = float(-5 / kRadToDeg);
  Driven<CDlgUnits2> west;
  west.prepare = [&](auto& p) { text = p.Text(IDC_UNITS2_VARIATION); };
  EXPECT_EQ(Run(west, "units2_west", Tap(kEsc)), kPageEsc);
  EXPECT_EQ(text, CString(L"---5"));
}

// Page 1 left with the page button, page 2 with Esc: page 1's change stays.
int UnitsPageOne() {
  // RunPageCycle takes plain functions, so the page is built inside one. Each call makes a new
  // page that reads the settings afresh.
  Driven<CDlgUnits> page;
  page.prepare = [](auto& p) { p.Select(IDC_UNITS_LIST0 + 5, 1); };  // lbs
  return int(page.DoModal());
}
int UnitsPageTwo() {
  Driven<CDlgUnits2> page;
  // This choice is meant to be lost: the test leaves the page with Esc and expects gEtaSpeedUnit
  // to be 7 still.
  page.prepare = [](auto& p) { p.Select(IDC_UNITS2_SPEED, 2); };
  return int(page.DoModal());
}

TEST_F(SettingsPagesTest, ACycleEndedWithEscKeepsThePagesLeftEarlier) {
  // One script serves both modal loops. The first tap closes page 1, and the second is still
  // waiting when page 2 opens. Run is not used because RunPageCycle opens the pages itself.
  host_->Script(Tap(kNext) + Tap(kEsc));
  EXPECT_EQ(RunPageCycle({&UnitsPageOne, &UnitsPageTwo}), kPageEsc);
  // Place 1 in row 5 is unit 13. It was stored when the page button closed page 1, before the Esc
  // on page 2.
  EXPECT_EQ(gUnitChoice[5], 13);
  EXPECT_EQ(gEtaSpeedUnit, 7);
}

TEST_F(SettingsPagesTest, AQuitEndsTheCycleInsteadOfTurningToTheNextPage) {
  // Page 1 left with the page button; the script runs out on page 2, which queues a quit:
  // its modal loop ends with IDCANCEL, the page button's value, and the cycle ends.
  host_->Script(Tap(kNext));
  EXPECT_EQ(RunPageCycle({&UnitsPageOne, &UnitsPageTwo}), kPageEsc);
  // Takes back the quit that the finished script queued, so it does not outlast the test.
  host_->ResetQuit();
}

// Reports both altitudes as valid, so the fix alone decides what the page shows: with iLastFix at
// -1 it is N/A even so.
class FixedFixLinks : public CFixStoreLinksFake {
 public:
  bool BaroValid() override { return true; }
  bool GpsValid() override { return true; }
};

// Adds one stored fix at index 0 with a barometric altitude of 500 and a GPS altitude of 480. With
// the QNH at 1013.2 the barometric value is shown as it is, which makes the steps in the tests
// easy to follow.
class AltitudesTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    gFixes.Reset();
    gFixes.iLastFix = 0;
    gFixes.shAltBaro[0] = 500;
    gFixes.shAltGps[0] = 480;
    gFixes.fQnh = 1013.2f;
    SetFixStoreLinks(&links_);
  }
  void TearDown() override {
    // The link is cleared before the base class's TearDown and before links_ is destroyed with the
    // fixture.
    SetFixStoreLinks(nullptr);
    gFixes.Reset();
    SettingsPagesTest::TearDown();
  }
  FixedFixLinks links_;
};

TEST_F(AltitudesTest, TheBarometricAltitudeSetsTheQnhAndSafetyHeightsStep) {
  Driven<CDlgAltitudes> page;
  std::vector<CString> qnhTexts;
  page.prepare = [&](auto& p) {
    qnhTexts.push_back(p.Text(IDC_ALT_QNH));
    // Selecting goes through the label's position, the way a tap does, so the page's own hit test
    // is covered as well.
    p.SelectFieldAt(p.LabelCentre(kFieldBaro));
    EXPECT_EQ(p.Selected(), kFieldBaro);
    // Only the first two quick presses are used, and both still step by 20. The step grows to 50
    // from the sixth.
    for (int i = 0; i < 2; ++i) p.PressStep(kStepPlusPlus);  // 500 -> 520 -> 540
    qnhTexts.push_back(p.Text(IDC_ALT_QNH));
    p.SelectFieldAt(p.LabelCentre(kFieldSafety));
    p.PressStep(kStepPlusPlus);
    p.SelectFieldAt(p.LabelCentre(kFieldGps));  // shown only: never selected
    // A tap on a shown-only field also drops the earlier selection, so the press that follows
    // cannot change the safety height by accident.
    EXPECT_EQ(p.Selected(), -1);
    p.PressStep(kStepPlus);  // nothing selected: nothing changes
    p.SelectFieldAt(p.LabelCentre(kFieldBaro));
  };
  EXPECT_EQ(Run(page, "altitudes", Tap(kOkButton)), kPageOk);
  EXPECT_EQ(qnhTexts[0], CString(L"1013.2 hPa"));
  EXPECT_EQ(page.Values().field[kFieldBaro], 540);
  EXPECT_NE(qnhTexts[1], qnhTexts[0]);
  // The fix lies at a pressure altitude of 500. To read 540, the QNH must be the pressure whose
  // standard altitude is 500 - 540 = -40, a little above 1013.2.
  EXPECT_NEAR(gFixes.fQnh, AltitudeToPressure(-40), 0.05f);
  EXPECT_EQ(fgSafetyAltitude, 220);  // 200 + 20
}

TEST_F(AltitudesTest, TapsChooseAFieldAndTheStepButtonsChangeIt) {
  // The "+ +" button as a real tap, so this test goes through the mouse handling where the one
  // above calls PressStep directly.
  const std::string plusPlus = Tap(Centre(65, 82, 19, 12));
  Driven<CDlgAltitudes> page;
  // The safety value, "+ +" twice; the GPS altitude's label (its value is shown only), "+ +";
  // the yellow label, "-".
  EXPECT_EQ(Run(page, "altitudes_taps",
                Tap(Centre(36, 59, 46, 10)) + plusPlus + plusPlus + Tap(Centre(4, 14, 30, 9)) + plusPlus +
                    Tap(Centre(4, 70, 30, 9)) + Tap(Centre(23, 82, 19, 12)) + Tap(kOkButton)),
            kPageOk);
  // The first press starts at 200, where the step is 20, and gives 220. Above 200 the step is 50
  // and lands on the next multiple of it, so the second press gives 250 and not 270.
  EXPECT_EQ(fgSafetyAltitude, 250);  // 200 + 20, then 50 above 200
  EXPECT_EQ(gAirspaceYellowHeight, 199);
  // The GPS label's tap selected nothing, so the third "+ +" changed neither this value nor the
  // safety height left selected before it.
  EXPECT_EQ(page.Values().field[kFieldGps], 480);
}

TEST_F(AltitudesTest, GpsForAirspaceNeedsAYes) {
  answer_ = kIdNo;
  Driven<CDlgAltitudes> page;
  page.prepare = [](auto& p) { p.Click(IDC_ALT_FOR_AIRSPACE); };
  EXPECT_EQ(Run(page, "altitudes_question", Tap(kOkButton)), kPageOk);
  // OK closes the page as usual, but the refused question leaves the switch off.
  EXPECT_FALSE(gUseGpsForAirspace);
  ASSERT_EQ(questions_.size(), 1u);

  answer_ = kIdYes;
  Driven<CDlgAltitudes> yes;
  yes.prepare = [](auto& p) { p.Click(IDC_ALT_FOR_AIRSPACE); };
  // The page button stores the page just as OK does, so the flag is set on this way out too.
  EXPECT_EQ(Run(yes, "altitudes_yes", Tap(kNext)), kPageNext);
  EXPECT_TRUE(gUseGpsForAirspace);
}

TEST_F(AltitudesTest, WithoutAFixTheAltitudesShowNotAvailableAndCannotBeChosen) {
  // An index of -1 means that there is no fix at all. The altitudes stored in SetUp are still
  // there but must not be shown.
  gFixes.iLastFix = -1;
  Driven<CDlgAltitudes> page;
  CString baro;
  page.prepare = [&](auto& p) {
    baro = p.Text(IDC_ALT_BARO);
    p.SelectFieldAt(p.LabelCentre(kFieldBaro));
    EXPECT_EQ(p.Selected(), -1);
  };
  EXPECT_EQ(Run(page, "altitudes_no_fix", Tap(kEsc)), kPageEsc);
  EXPECT_EQ(baro, CString(L"N/A"));
}

TEST_F(AltitudesTest, GearPageStoresItsHeightsAndChecklist) {
  // A checklist object on the stack with two names, enough to fill the page's list. The global
  // that points to it is cleared after the run, before the object goes.
  CChecklist checklists;
  checklists.iNameCount = 2;
  checklists.asNames[0] = L"Landing";
  checklists.asNames[1] = L"Take-off";
  pgChecklist = &checklists;
  gGearCheck = FALSE;
  gGearCheckWithChecklist = FALSE;
  bogTerrainMapOpen = TRUE;  // without terrain data the core switches the advice off again
  Driven<CDlgAltitudes2> page;
  bool listEnabledBefore = true;
  page.prepare = [&](auto& p) {
    // Read while both switches are still off: the list is closed to the pilot until the gear check
    // and its checklist are switched on.
    listEnabledBefore = p.Enabled(IDC_ALT2_CHECKLIST);
    p.Click(IDC_ALT2_GEAR);
    p.Click(IDC_ALT2_WITH_CHECKLIST);
    p.Select(IDC_ALT2_CHECKLIST, 0);
    p.SelectFieldAt(p.LabelCentre(0));
    p.PressStep(kStepPlusPlus);
    p.SelectFieldAt(p.LabelCentre(1));
    p.PressStep(kStepMinus);
  };
  // Taken before Run and so before prepare has pressed anything: this is the height from which the
  // expected value is worked out.
  const float height = gGearCheckHeight;
  EXPECT_EQ(Run(page, "altitudes2", Tap(kOkButton)), kPageOk);
  pgChecklist = nullptr;
  bogTerrainMapOpen = FALSE;
  EXPECT_FALSE(listEnabledBefore);
  EXPECT_TRUE(gGearCheck);
  EXPECT_TRUE(gGearCheckWithChecklist);
  EXPECT_EQ(igChecklistGearDown, 0);
  float expected = height;
  // SnapToNextMultiple changes its argument in place. Starting from the stored height keeps the
  // expectation independent of what the default is.
  SnapToNextMultiple(expected, 20);
  EXPECT_EQ(gGearCheckHeight, expected);
  // One press of "-" on the second field takes the correction down by a single unit.
  EXPECT_EQ(gGeoidCorrection, -1);
  EXPECT_EQ(gFixes.bGearArmed, 0);  // fewer than 52 fixes
}

TEST_F(SettingsPagesTest, FlightComputerPageSwitchesAndPacks) {
  CChecklist checklists;
  checklists.iNameCount = 1;
  checklists.asNames[0] = L"Before take-off";
  pgChecklist = &checklists;
  gFlightComputer = 0;
  // Any value other than zero will do: the check below needs to see it cleared when the kind
  // changes.
  gInputFlags = 0x60000;
  gCircleMode = 0;
  Driven<CDlgFlightComputer> page;
  CString before, after;
  page.prepare = [&](auto& p) {
    before = p.Text(IDC_PAGE_NEXT);
    p.Click(IDC_FC_COMPUTER);
    after = p.Text(IDC_PAGE_NEXT);
    // The stored kind is 0, and the second sorted name is the one at index 1, so this picks a
    // different kind.
    p.Select(IDC_FC_COMPUTER_KIND, 1);  // sorted: the second name
    p.Click(IDC_FC_CIRCLE);
    p.Select(IDC_FC_CIRCLE_TARGET, 0);  // Climb
    p.Select(IDC_FC_CIRCLE_LEVEL, 1);   // yellow
    p.Click(IDC_FC_CHECKLIST);          // "<Select checklist>" first
  };
  // The names only have to be in place before Run opens the page and fills its list; the lambda
  // above has not run yet.
  gFlightComputerNames[0] = L"QOMA QM22";
  gFlightComputerNames[1] = L"Cambridge 302";
  gFlightComputerNames[2] = L"Borgelt B50/B500";
  EXPECT_EQ(Run(page, "flight_computer", Tap(kOkButton)), kPageOk);
  pgChecklist = nullptr;
  EXPECT_EQ(before, CString(L"1/2 >>>"));
  // Switching the flight computer on adds a third page to the cycle, and the button's text follows
  // at once, before OK.
  EXPECT_EQ(after, CString(L"1/3 >>>"));
  // 184 is 128 for on, plus 32 for level 1 (yellow) in the bits above the target, plus 24 for the
  // target Climb.
  EXPECT_EQ(gCircleMode, 184);
  EXPECT_EQ(gFlightComputer & kFlightComputerOn, kFlightComputerOn);
  EXPECT_EQ(gInputFlags, 0u);  // another kind: every instrument input off
  EXPECT_EQ(igChecklistAuto, -1);

  // This page builds on what the first one stored: the flight computer is on, so it is the last of
  // three pages, and igChecklistAuto is -1.
  Driven<CDlgOperationMode> mode;
  bool loggerBox = false;
  CString pageText;
  mode.prepare = [&](auto& p) {
    loggerBox = p.Enabled(IDC_OM_CHECKLIST_LOGGER);
    pageText = p.Text(IDC_PAGE_NEXT);
    p.Click(IDC_OM_REPLAY_LOOP);
    p.Select(IDC_OM_MODE, 0);
  };
  EXPECT_EQ(Run(mode, "operation_mode", Tap(kNext)), kPageNext);
  EXPECT_TRUE(loggerBox);  // "<Select checklist>" counts as set
  EXPECT_EQ(pageText, CString(L"3/3 >>>"));
  EXPECT_TRUE(gReplayLoop);
  EXPECT_EQ(gOperationMode, 0);
  // The mode reached the display exactly once, counting both pages: the flight computer page did
  // not touch the thumbs.
  EXPECT_EQ(display_.modes, std::vector<int>{0});
}

TEST_F(SettingsPagesTest, NmeaPageStoresItsSwitches) {
  bogLogNMEA = FALSE;
  Driven<CDlgNmea> page;
  bool saveAll = true;
  page.prepare = [&](auto& p) {
    // With NMEA logging off, the box for saving everything is disabled.
    saveAll = p.Enabled(IDC_NMEA_SAVE_ALL);  // no NMEA log file
    p.Click(IDC_NMEA_IGNORE_CHECKSUM);
  };
  EXPECT_EQ(Run(page, "nmea", Tap(kOkButton)), kPageOk);
  EXPECT_FALSE(saveAll);
  EXPECT_TRUE(gIgnoreNmeaChecksum);
  // The switch that was not clicked stays off, so the two boxes are not mixed up.
  EXPECT_FALSE(gIgnoreNmeaWarnings);
}

// The serial thread as the GPS page sees it: a port mutex, and port requests that the
// "thread" carries out at once.
class InterfacesTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    // The list is static, because the port request hook below captures nothing, so it still holds
    // the last test's requests.
    requests_.clear();
    pgPortMutex = &mutex_;
    bogThreadSerialRunning = TRUE;
    for (int k = 0; k < 23; ++k) gDeviceTypeNames[k].Format(L"Receiver %02d", k);
    gDeviceTypeNames[13] = L"Holux GM-270";
    // The state is set within the call itself, so the page finds the port closed or opened as soon
    // as it looks and has nothing to wait for.
    gPortStateRequest = [](int state) {
      requests_.push_back(state);
      SerialPortState = state == kPortCloseRequested ? kPortClosed : kPortOpened;
    };
  }
  void TearDown() override {
    gPortStateRequest = nullptr;
    pgPortMutex = nullptr;
    bogThreadSerialRunning = FALSE;
    // The port state is a global that the hook changed; it goes back to not started for the tests
    // that follow.
    SerialPortState = kPortNotStarted;
    SettingsPagesTest::TearDown();
  }
  static inline std::vector<int> requests_;
  CMutex mutex_;
};

TEST_F(InterfacesTest, ADeviceChangeRestartsThePortAndEscRestoresIt) {
  // Deliberately not the defaults of kind 0, which are 4800 bps on port 1. After Esc the test can
  // then tell the settings found at opening from defaults filled in again.
  gGpsDeviceKind = 0;
  gGpsBaud = 9600;
  gGpsComPort = 3;
  Driven<CDlgInterfaces> page;
  CString view;
  int baud = 0, port = 0;
  page.prepare = [&](auto& p) {
    p.ChooseDevice(13);  // Holux GM-270: 4800 bps on port 6
    view = p.ViewText();
    // Read inside prepare, with the page still open: choosing a device changes the settings at
    // once and does not wait for OK.
    baud = gGpsBaud;
    port = gGpsComPort;
  };
  EXPECT_EQ(Run(page, "interfaces", Tap(kEsc)), kPageEsc);
  EXPECT_EQ(baud, 4800);
  EXPECT_EQ(port, 6);
  // The closing line already names the new port and speed, because the settings are changed before
  // the restart begins.
  EXPECT_NE(view.Find(L"Closing interface: COM6, 4800 bps...  Done!  :-)\r\n"), -1) << view.Str();
  EXPECT_NE(view.Find(L"Opening interface: COM6, 4800 bps...  Done!  :-)\r\n"), -1) << view.Str();
  // Esc: the settings at opening with a second restart.
  EXPECT_EQ(requests_, (std::vector<int>{kPortCloseRequested, kPortOpenRequested, kPortCloseRequested,
                                         kPortOpenRequested}));
  EXPECT_EQ(gGpsDeviceKind, 0);
  EXPECT_EQ(gGpsBaud, 9600);
  EXPECT_EQ(gGpsComPort, 3);
}

TEST_F(InterfacesTest, OkWithoutChangesRestartsNothing) {
  gGpsBaud = 4800;
  gGpsComPort = 1;
  Driven<CDlgInterfaces> page;
  EXPECT_EQ(Run(page, "interfaces_ok", Tap(kOkButton)), kPageOk);
  // The port is left running when neither the device, the speed nor the port was changed, so a
  // look at the page does not interrupt reception.
  EXPECT_TRUE(requests_.empty());
}

TEST_F(InterfacesTest, WithoutThePortMutexTheRestartFailsButTheSettingsChange) {
  pgPortMutex = nullptr;
  Driven<CDlgInterfaces> page;
  CString view;
  page.prepare = [&](auto& p) {
    // Choose and not Select, because the restart is started by the selection notice. Place 4 in
    // this list is port 4.
    p.Choose(IDC_GPS_PORT, 4);
    view = p.ViewText();
  };
  EXPECT_EQ(Run(page, "interfaces_failed", Tap(kOkButton)), kPageOk);
  EXPECT_EQ(view, CString(L"\r\nRestart failed!"));
  EXPECT_EQ(gGpsComPort, 4);
  // The restart gives up before it asks for the port to be closed, so a failure does not leave the
  // port shut.
  EXPECT_TRUE(requests_.empty());
}

// Sets up a declaration with only the pilot filled in, a position source whose lock guards it, and
// peers that count the resets of the flight data. The on-screen keyboard is replaced by a hook.
class DeclarationTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    std::memset(&gDeclaration, 0, sizeof gDeclaration);
    std::wcscpy(gDeclaration.pilot, L"Old Pilot");
    pgPosSource = &source_;
    pgPositionPeers = &peers_;
    // gKeyboardPreset carries the text both ways: the field's current text goes in and the typed
    // text comes out. The hook notes the first, puts keyboardTypes_ in its place and returns 1,
    // which the page takes as an accepted entry.
    gKeyboardRunner = [](HWND) {
      keyboardSaw_ = gKeyboardPreset.text;
      gKeyboardPreset.text = keyboardTypes_;
      return 1;
    };
  }
  void TearDown() override {
    gKeyboardRunner = nullptr;
    pgPosSource = nullptr;
    pgPositionPeers = nullptr;
    SettingsPagesTest::TearDown();
  }
  struct Peers : CNullPositionPeers {
    void ResetFlightData() override { ++resets; }
    int resets = 0;
  };
  static inline CString keyboardSaw_, keyboardTypes_;
  CPosSource source_;
  Peers peers_;
};

TEST_F(DeclarationTest, YesStoresTheCutFieldsAndResetsTheFlight) {
  Driven<CDlgDeclaration> page;
  page.prepare = [](auto& p) {
    p.SetDlgItemText(IDC_DECL_EDIT0, L"A pilot with a name of forty-five characters");  // 45
    p.SetDlgItemText(IDC_DECL_EDIT0 + 4, L"D-1234");
  };
  keyboardTypes_ = L"LS 8 %s%n";  // keyboard text is never a format
  // The glider type's "..." button, then OK.
  EXPECT_EQ(Run(page, "declaration", Tap(Centre(68, 52, 16, 12)) + Tap(kOkButton)), kPageOk);
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L"A pilot with a name of forty-five chara"));
  // The field keeps 39 characters, so the name is cut in the middle of its last word.
  EXPECT_EQ(std::wcslen(gDeclaration.pilot), 39u);
  EXPECT_EQ(CString(gDeclaration.gliderType), CString(L"LS 8 %s%n"));
  EXPECT_EQ(CString(gDeclaration.callSign), CString(L"D-1234"));
  EXPECT_EQ(keyboardSaw_, CString(L""));  // the glider type was empty
  // The flight data is reset once for the whole declaration, not once for each changed field.
  EXPECT_EQ(peers_.resets, 1);
}

TEST_F(DeclarationTest, NoLeavesEverythingAndABusyLockIsReportedAsAFailure) {
  answer_ = kIdNo;
  Driven<CDlgDeclaration> page;
  page.prepare = [](auto& p) { p.SetDlgItemText(IDC_DECL_EDIT0, L"New"); };
  // Refusing the question makes the page end like Esc although OK was tapped, so the caller can
  // see that nothing was stored.
  EXPECT_EQ(Run(page, "declaration_no", Tap(kOkButton)), kPageEsc);
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L"Old Pilot"));
  EXPECT_EQ(peers_.resets, 0);

  // The position thread holds the lock for longer than the dialog waits.
  std::atomic<bool> held{false}, release{false};
  // The lock is taken on a second thread, as it would be in flight. The main thread waits for
  // held, or ApplyDeclaration could get the lock first and succeed.
  std::thread holder([&] {
    CSingleLock lock(&source_.m_lock, TRUE);
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!held) std::this_thread::yield();
  DeclarationRecord record{};
  std::wcscpy(record.pilot, L"Busy");
  // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been joined,
  // which ends the whole program.
  EXPECT_FALSE(ApplyDeclaration(record, 50));
  release = true;
  holder.join();
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L"Old Pilot"));
  EXPECT_EQ(peers_.resets, 0);
  // The same call with the same wait succeeds once the lock is free, so the lock was the only
  // reason for the failure.
  EXPECT_TRUE(ApplyDeclaration(record, 50));
  EXPECT_EQ(CString(gDeclaration.pilot), CString(L"Busy"));
}

class MenusAndKeysTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    // The main menu is a global table shared with other tests, so it is saved here and put back in
    // TearDown.
    for (int e = 0; e < kMenuEntries; ++e) saved_[e] = gMainMenu[e];
    const wchar_t* titles[] = {L"Al-- ti-- tudes", L"FAI area", L"Units", L"Set-- tings", L"Wind"};
    for (int e = 0; e < 5; ++e) gMainMenu[e] = MainMenuEntry{nullptr, titles[e], 0xC1};
    gMainMenu[18] = MainMenuEntry{nullptr, L"Menus and keys", 0x41};
    gMainMenu[19] = MainMenuEntry{nullptr, L"QUIT", 0x02};
    gMainMenu[24] = MainMenuEntry{nullptr, L"Main menu #2", 0x01};
    for (auto& row : gActionSlots)
      for (ActionSlot& slot : row) slot = ActionSlot{-1, 0};
    // The slots are emptied before the defaults are assigned, so nothing from an earlier test
    // survives in a slot the defaults leave alone. The copy in before_ is what Esc has to bring
    // back.
    SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, FALSE);
    std::memcpy(before_, gActionSlots, sizeof before_);
  }
  void TearDown() override {
    for (int e = 0; e < kMenuEntries; ++e) gMainMenu[e] = saved_[e];
    SettingsPagesTest::TearDown();
  }
  MainMenuEntry saved_[kMenuEntries];
  ActionSlot before_[kActionRows][kActionColumns];
};

TEST_F(MenusAndKeysTest, ChangesTakeEffectAtOnceAndEscPutsThemBack) {
  Driven<CDlgMenusAndKeys> editor;
  std::vector<int> seen;
  editor.prepare = [&](auto& p) {
    p.TapCell(0);
    p.ChooseEntry(2);  // Units on page #1, button 0
    // Read straight after the choice, with the editor still open: the slot already holds the new
    // action.
    seen.push_back(gActionSlots[0][0].action);
    p.ChooseRow(4);
    p.TapCell(8);       // QUIT, its only menu button
    p.ClearCell();      // refused
    p.ChooseEntry(24);  // refused
    // Still 19, QUIT. Clearing its last menu button or giving that button to another entry would
    // leave no way to it from the menus, so both are refused with a message.
    seen.push_back(gActionSlots[4][8].action);
    p.ChooseRow(1);  // keys pressed once
    // 38 is VK_UP. A key released while a row of keys is shown selects the cell of that key, here
    // cell 1.
    p.SendMessage(WM_KEYUP, 38, 0);  // the up key selects its cell
    seen.push_back(p.SelectedCell());
    p.ChooseEntry(4);
  };
  // The editor returns 0 for Esc and for OK alike, so Accepted() is what tells the two apart.
  EXPECT_EQ(Run(editor, "menus_keys", "screenshot menus_keys_keys.png\n" + Tap(kEsc)), 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 19, 1}));
  EXPECT_GE(questions_.size(), 2u);
  // Compares the whole table, so both accepted changes, the one in row 0 and the one on the up
  // key, have to be undone.
  EXPECT_EQ(0, std::memcmp(before_, gActionSlots, sizeof before_));
  EXPECT_FALSE(editor.Accepted());

  Driven<CDlgMenusAndKeys> ok;
  ok.prepare = [](auto& p) {
    p.ChooseRow(1);
    p.TapCell(1);
    p.ChooseEntry(4);
    p.ChooseRow(4);  // menu page #3 with its QUIT button chosen
    p.TapCell(8);
  };
  EXPECT_EQ(Run(ok, "menus_keys_ok", Tap(kOkButton)), 0);
  EXPECT_TRUE(ok.Accepted());
  // The choice was made in row 1 only and row 4 was on show at OK, yet cell 1 must hold action 4
  // in all three odd rows.
  for (int row : {1, 3, 5}) EXPECT_EQ(gActionSlots[row][1].action, 4) << row;
}

}  // namespace
