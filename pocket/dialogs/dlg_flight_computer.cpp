#include "pocket/dialogs/dlg_flight_computer.h"

#include "pocket/core/checklist.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_names.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/flight/polar.h"
#include "pocket/map/display_links.h"

using namespace settings_layout;

namespace {

constexpr LPCWSTR kLevelNames[3] = {L"red", L"yellow", L"green"};
constexpr LPCWSTR kCircleTargetNames[kCircleTargets] = {L"Climb",  L"no chng.", L"Zoom 3", L"Zoom 4",
                                                          L"Zoom 5", L"Zoom 6",   L"Zoom 7"};
constexpr LPCWSTR kModeNames[3] = {L"Base", L"OLC", L"Competition"};

const DialogTemplate kFlightComputerTemplate{
    kPage, 0, 0, 86, 110, L"Settings",
    {
        Check(L"Automatic circle mode", IDC_FC_CIRCLE, 2, 2, 82),
        DropList(IDC_FC_CIRCLE_TARGET, 8, 13, 38),
        DropList(IDC_FC_CIRCLE_LEVEL, 48, 13, 36),
        Check(L"Flight computer", IDC_FC_COMPUTER, 2, 29, 82),
        DropList(IDC_FC_COMPUTER_KIND, 8, 40, 76, 50, CBS_SORT),
        Check(L"Current wind from", IDC_FC_WIND, 2, 56, 56),
        DropList(IDC_FC_WIND_LEVEL, 58, 55, 26),
        Check(L"Automatic checklist", IDC_FC_CHECKLIST, 2, 68, 82),
        DropList(IDC_FC_CHECKLIST_LIST, 8, 79, 76, 60, CBS_SORT),
        EscButton(), PageButton(L"x/x >>>"), OkButton(),
    }};

const DialogTemplate kOperationModeTemplate{
    kPage, 0, 0, 86, 110, L"Settings",
    {
        Check(L"Replay IGC file in a loop", IDC_OM_REPLAY_LOOP, 2, 4, 82),
        Check(L"generate IGC-file only after a flight", IDC_OM_IGC_AFTER_FLIGHT, 2, 16, 82, 18),
        {WC_BUTTON, L"virtual\r\nnavigation key", IDC_OM_VIRTUAL_KEY, kCheck | BS_MULTILINE, 2, 36, 82, 18},
        Check(L"autom. checklist after logger connection", IDC_OM_CHECKLIST_LOGGER, 2, 56, 82, 18),
        {WC_STATIC, L"mode of operation", IDC_OM_MODE_LABEL, SS_LEFT, 2, 78, 40, 9},
        {WC_COMBOBOX, L"", IDC_OM_MODE, kDropList & ~WS_VISIBLE, 44, 76, 40, 50},
        EscButton(), PageButton(L"x/x >>>"), OkButton(),
    }};

bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

}  // namespace

void FillChecklistList(const PageList& list) {
  if (pgChecklist == nullptr) return;
  for (int i = 0; i < pgChecklist->iNameCount; ++i) list.Add(pgChecklist->asNames[i], i);
}

CDlgFlightComputer::CDlgFlightComputer() : CSettingsPage(&kFlightComputerTemplate) {}

void CDlgFlightComputer::InitPage() {
  const PageList kinds(*this, IDC_FC_COMPUTER_KIND);
  for (int k = 0; k < 3; ++k) kinds.Add(gFlightComputerNames[k], k);
  kinds.SelectData(gFlightComputer & ~kFlightComputerOn);
  CheckDlgButton(IDC_FC_COMPUTER, (gFlightComputer & kFlightComputerOn) ? BST_CHECKED : BST_UNCHECKED);

  const PageList targets(*this, IDC_FC_CIRCLE_TARGET);
  for (int i = 0; i < kCircleTargets; ++i) targets.Add(kCircleTargetNames[i], kCircleTargetValues[i]);
  targets.SetCurSel(CircleTargetPosition(gCircleMode));
  const PageList levels(*this, IDC_FC_CIRCLE_LEVEL);
  for (int i = 0; i < 3; ++i) levels.Add(kLevelNames[i], i);
  levels.SetCurSel(CircleLevel(gCircleMode));
  CheckDlgButton(IDC_FC_CIRCLE, (gCircleMode & kSwitchOn) ? BST_CHECKED : BST_UNCHECKED);

  const PageList wind(*this, IDC_FC_WIND_LEVEL);
  for (int i = 0; i < 3; ++i) wind.Add(kLevelNames[i], i);
  wind.SetCurSel(WindLevel(gWindFrom));
  CheckDlgButton(IDC_FC_WIND, (gWindFrom & kSwitchOn) ? BST_CHECKED : BST_UNCHECKED);

  const PageList checklists(*this, IDC_FC_CHECKLIST_LIST);
  checklists.Add(L"<Select checklist>", -1);
  FillChecklistList(checklists);
  const BOOL found = igChecklistAuto >= -1 && checklists.SelectData(igChecklistAuto);
  if (!found) checklists.SetCurSel(-1);
  CheckDlgButton(IDC_FC_CHECKLIST, found ? BST_CHECKED : BST_UNCHECKED);
  UpdateEnabling();
}

void CDlgFlightComputer::UpdateEnabling() {
  const bool computer = Checked(*this, IDC_FC_COMPUTER);
  EnableControl(IDC_FC_COMPUTER_KIND, computer);
  SetDlgItemText(IDC_PAGE_NEXT, FlightComputerPageText(computer));
  EnableControl(IDC_FC_CIRCLE_TARGET, Checked(*this, IDC_FC_CIRCLE));
  EnableControl(IDC_FC_CIRCLE_LEVEL, Checked(*this, IDC_FC_CIRCLE));
  EnableControl(IDC_FC_WIND_LEVEL, Checked(*this, IDC_FC_WIND));
  EnableControl(IDC_FC_CHECKLIST_LIST, Checked(*this, IDC_FC_CHECKLIST));
}

BOOL CDlgFlightComputer::OnPageCommand(int id, int code) {
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case IDC_FC_CHECKLIST:
      PageList(*this, IDC_FC_CHECKLIST_LIST).SetCurSel(Checked(*this, id) ? 0 : -1);
      [[fallthrough]];
    case IDC_FC_COMPUTER:
    case IDC_FC_CIRCLE:
    case IDC_FC_WIND:
      UpdateEnabling();
      return TRUE;
    default:
      return FALSE;
  }
}

void CDlgFlightComputer::Apply() {
  bool kindChanged = false;
  gFlightComputer = PackFlightComputer(gFlightComputer, Checked(*this, IDC_FC_COMPUTER),
                                       PageList(*this, IDC_FC_COMPUTER_KIND).SelectedData(-1), kindChanged);
  if (kindChanged) {
    // Nothing taken from the previous instrument may remain: its inputs and its polar.
    gInputFlags = 0;
    if (pgPolar != nullptr) pgPolar->Load(sgPolarName);
  }
  gCircleMode = PackCircleMode(gCircleMode, PageList(*this, IDC_FC_CIRCLE_TARGET).SelectedData(-1),
                               PageList(*this, IDC_FC_CIRCLE_LEVEL).GetCurSel(), Checked(*this, IDC_FC_CIRCLE));
  gWindFrom = PackWindFrom(gWindFrom, PageList(*this, IDC_FC_WIND_LEVEL).GetCurSel(), Checked(*this, IDC_FC_WIND));
  igChecklistAuto = PackAutomaticChecklist(Checked(*this, IDC_FC_CHECKLIST),
                                           PageList(*this, IDC_FC_CHECKLIST_LIST).SelectedData(-1));
}

CDlgOperationMode::CDlgOperationMode() : CSettingsPage(&kOperationModeTemplate) {}

void CDlgOperationMode::InitPage() {
  CheckDlgButton(IDC_OM_REPLAY_LOOP, gReplayLoop ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_OM_IGC_AFTER_FLIGHT, gIgcOnlyAfterFlight ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_OM_VIRTUAL_KEY, gVirtualNavKey ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_OM_CHECKLIST_LOGGER, gChecklistAfterLogger ? BST_CHECKED : BST_UNCHECKED);
  EnableControl(IDC_OM_CHECKLIST_LOGGER, igChecklistAuto >= -1);
  const PageList modes(*this, IDC_OM_MODE);
  for (LPCWSTR name : kModeNames) modes.AddString(name);
  modes.SetCurSel(gOperationMode);
  SetDlgItemText(IDC_PAGE_NEXT, OperationModePageText((gFlightComputer & kFlightComputerOn) != 0));
}

void CDlgOperationMode::Apply() {
  gReplayLoop = Checked(*this, IDC_OM_REPLAY_LOOP);
  gIgcOnlyAfterFlight = Checked(*this, IDC_OM_IGC_AFTER_FLIGHT);
  gVirtualNavKey = Checked(*this, IDC_OM_VIRTUAL_KEY);
  gChecklistAfterLogger = Checked(*this, IDC_OM_CHECKLIST_LOGGER);
  const int mode = PageList(*this, IDC_OM_MODE).GetCurSel();
  if (mode >= 0 && mode != gOperationMode) {
    gOperationMode = mode;
    DisplayLinks().ApplyThumbVisibility(gOperationMode);
  }
}
