#include "pocket/dialogs/dlg_interfaces.h"

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/gps_radio.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_names.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/position/nmea_log.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_pos.h"
#include "pocket/position/thread_serial.h"

using namespace settings_layout;

PortStateRequest gPortStateRequest = nullptr;

namespace {

constexpr int kDeviceKinds = 23;
constexpr int kPorts = 10;
constexpr UINT kViewLimit = 2000;
constexpr DWORD kTimerMs = 100;
constexpr DWORD kPollMs = 100;
constexpr int kRunningPolls = 100;  // 10 s
constexpr DWORD kRestartFailedPauseMs = 2000;
constexpr DWORD kSettlePauseMs = 200;

const DialogTemplate kInterfacesTemplate{
    kPage, 0, 0, 86, 110, L"Interfaces",
    {
        DropList(IDC_GPS_DEVICE, 2, 2, 82, 80, CBS_SORT),
        DropList(IDC_GPS_SPEED, 2, 16, 30, 70),
        Label(L"bps", IDC_GPS_BPS, 33, 18, 12),
        Label(L"COM", IDC_GPS_COM, 47, 18, 14),
        DropList(IDC_GPS_PORT, 61, 16, 23, 70),
        {WC_EDIT, L"", IDC_GPS_VIEW, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE,
         2, 30, 82, 50},
        Push(L"Stopp", IDC_GPS_STOP, 2, 82, 30, 12),
        Check(L"SiRF", IDC_GPS_SIRF, 50, 83, 34),
        EscButton(), PageButton(L"1/2 >>>"), OkButton(),
    }};

const DialogTemplate kNmeaTemplate{
    kPage, 0, 0, 86, 110, L"Interfaces",
    {
        Label(L"NMEA data stream", IDC_NMEA_TITLE, 2, 4, 82),
        Check(L"Save all", IDC_NMEA_SAVE_ALL, 8, 18, 76),
        Check(L"Ignore checksum", IDC_NMEA_IGNORE_CHECKSUM, 8, 32, 76),
        Check(L"Ignore warnings", IDC_NMEA_IGNORE_WARNINGS, 8, 46, 76),
        EscButton(), PageButton(L"2/2 >>>"), OkButton(),
    }};

BOOL SirfFlag(int kind) { return IsSirfDevice(kind); }

void StoreSirfFlag(int kind, BOOL on) {
  if (kind == 0)
    bogSirfInit0 = on;
  else if (kind > 0 && kind < kDeviceKinds)
    gSirfDevices[kind] = on;
}

void RequestPortState(int state) {
  if (gPortStateRequest != nullptr)
    gPortStateRequest(state);
  else
    SerialPortState = state;
}

}  // namespace

CDlgInterfaces::CDlgInterfaces() : CSettingsPage(&kInterfacesTemplate) { m_pauseOnNext = true; }

void CDlgInterfaces::InitPage() {
  m_opening.kind = gGpsDeviceKind <= 22 ? gGpsDeviceKind : 0;
  m_openingBaud = gGpsBaud;
  m_opening.speedIndex = SpeedIndex(gGpsBaud);
  m_opening.port = gGpsComPort;
  m_opening.sirf = SirfFlag(m_opening.kind);
  m_current = m_opening;
  if (m_current.port < 0 || m_current.port >= kPorts) m_current.port = 1;

  const PageList devices(*this, IDC_GPS_DEVICE);
  for (int k = 0; k < kDeviceKinds; ++k) devices.Add(gDeviceTypeNames[k], k);
  for (int speed : kSpeedList) {
    CString text;
    text.Format(L"%d", speed);
    PageList(*this, IDC_GPS_SPEED).AddString(text);
  }
  for (int p = 0; p < kPorts; ++p) {
    CString text;
    text.Format(L"%d", p);
    PageList(*this, IDC_GPS_PORT).AddString(text);
  }
  SendDlgItemMessage(IDC_GPS_VIEW, EM_LIMITTEXT, kViewLimit, 0);
  if (CWnd* view = GetDlgItem(IDC_GPS_VIEW); view != nullptr && gMenuFonts[0].GetSafeHandle() != nullptr)
    view->SetFont(&gMenuFonts[0]);  // the 12-pixel button font: whole NMEA sentences per line
  m_view = L"Please wait...";
  ShowView();
  m_view.Empty();
  ShowChoice();
  SetTimer(kGpsViewTimer, kTimerMs);
  UpdateEnabling();
  SetPaused(FALSE);
}

void CDlgInterfaces::ShowChoice() {
  PageList(*this, IDC_GPS_DEVICE).SelectData(m_current.kind);
  PageList(*this, IDC_GPS_SPEED).SetCurSel(m_current.speedIndex);
  PageList(*this, IDC_GPS_PORT).SetCurSel(m_current.port);
  CheckDlgButton(IDC_GPS_SIRF, m_current.sirf ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgInterfaces::UpdateEnabling() {
  EnableControl(IDC_GPS_SPEED, SpeedChoosable(m_current.kind));
  EnableControl(IDC_GPS_SIRF, SirfChoosable(m_current.kind));
}

void CDlgInterfaces::SetPaused(BOOL paused) {
  m_paused = paused;
  SetDlgItemText(IDC_GPS_STOP, paused ? L"Start" : L"Stop");
}

void CDlgInterfaces::ChooseDevice(int kind) {
  if (kind < 0 || kind >= kDeviceKinds) return;
  const PortDefaults defaults = DeviceDefaults(kind);
  m_current.kind = kind;
  m_current.speedIndex = SpeedIndex(defaults.baud);
  m_current.port = defaults.port;
  m_current.sirf = SirfFlag(kind);
  ShowChoice();
  Invalidate();
  UpdateEnabling();
  Restart(false);
}

BOOL CDlgInterfaces::OnPageCommand(int id, int code) {
  switch (id) {
    case IDC_GPS_DEVICE:
      if (code != CBN_SELCHANGE) return FALSE;
      if (const int kind = PageList(*this, id).SelectedData(-1); kind >= 0) ChooseDevice(kind);
      return TRUE;
    case IDC_GPS_SPEED:
    case IDC_GPS_PORT:
      if (code != CBN_SELCHANGE) return FALSE;
      if (const int at = PageList(*this, id).GetCurSel(); at >= 0) {
        (id == IDC_GPS_SPEED ? m_current.speedIndex : m_current.port) = at;
        EnterFullScreen(m_hWnd, nullptr);
        Restart(false);
      }
      return TRUE;
    case IDC_GPS_SIRF:
      if (code != BN_CLICKED) return FALSE;
      m_current.sirf = IsDlgButtonChecked(IDC_GPS_SIRF) == BST_CHECKED;
      Restart(false);
      return TRUE;
    case IDC_GPS_STOP:
      if (code != BN_CLICKED) return FALSE;
      SetPaused(!m_paused);
      return TRUE;
    default:
      return FALSE;
  }
}

void CDlgInterfaces::AddLine(const CString& line) {
  m_view += line;
  ShowView();
}

void CDlgInterfaces::ShowView() {
  SetDlgItemText(IDC_GPS_VIEW, m_view);
  if (CWnd* view = GetDlgItem(IDC_GPS_VIEW)) {
    view->SendMessage(EM_LINESCROLL, 0, 99);
    view->UpdateWindow();
  }
}

void CDlgInterfaces::Restart(bool restore) {
  Choice target = restore ? m_opening : m_current;
  if (!restore && (target.port < 0 || target.port >= kPorts)) target.port = 1;
  // A stored speed that is not in the list stays as it was.
  const int baud = target.speedIndex >= 0 ? kSpeedList[target.speedIndex] : (restore ? m_openingBaud : gGpsBaud);
  if (target.kind == gGpsDeviceKind && baud == gGpsBaud && target.port == gGpsComPort &&
      target.sirf == SirfFlag(target.kind))
    return;
  m_view.Empty();
  if (!bogThreadSerialRunning) {
    AddLine(L"\r\nRestarting - please wait!");
    for (int i = 0; i < kRunningPolls && !bogThreadSerialRunning; ++i) Sleep(kPollMs);
  }
  gGpsBaud = baud;
  gGpsDeviceKind = BYTE(target.kind);
  gGpsComPort = target.port;
  StoreSirfFlag(target.kind, target.sirf);
  if (pgPortMutex.load() == nullptr) {
    AddLine(L"\r\nRestart failed!");
    Sleep(kRestartFailedPauseMs);
  } else {
    SwitchBtAutoconnect(1);
    CString line;
    line.Format(L"Closing interface: COM%d, %d bps...", gGpsComPort, gGpsBaud);
    AddLine(line);
    SwitchBtAutoconnect(0);
    RequestPortState(kPortCloseRequested);
    AddLine(SerialPortState == kPortClosed ? L"  Done!  :-)\r\n" : L"  Error!  :-(\r\n");
    line.Format(L"Opening interface: COM%d, %d bps...", gGpsComPort, gGpsBaud);
    AddLine(line);
    RequestPortState(kPortOpenRequested);
    const int state = SerialPortState;
    AddLine(state == kPortOpened || state == kPortSilent || state == kPortData ? L"  Done!  :-)\r\n"
                                                                                : L"  Error!  :-(\r\n");
    Sleep(kSettlePauseMs);
    EnterFullScreen(m_hWnd, nullptr);
    Sleep(kSettlePauseMs);
  }
  SetPaused(FALSE);
}

void CDlgInterfaces::CollectReceived() {
  if (!bogThreadSerialRunning || pgThreadPos == nullptr || !igSourceActive[kSourceSerial]) return;
  if (!AppendLiveText(m_view, pgThreadPos->GetMonitorText())) return;
  if (!m_paused) ShowView();
}

void CDlgInterfaces::OnTimer(UINT_PTR id) {
  if (id == kGpsViewTimer)
    CollectReceived();
  else
    CSettingsPage::OnTimer(id);
}

CDlgNmea::CDlgNmea() : CSettingsPage(&kNmeaTemplate) { m_pauseOnNext = true; }

void CDlgNmea::InitPage() {
  CheckDlgButton(IDC_NMEA_SAVE_ALL, bogLogNMEA ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_NMEA_IGNORE_CHECKSUM, gIgnoreNmeaChecksum ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_NMEA_IGNORE_WARNINGS, gIgnoreNmeaWarnings ? BST_CHECKED : BST_UNCHECKED);
  EnableControl(IDC_NMEA_SAVE_ALL, pgNmeaLogFile != nullptr);
}

void CDlgNmea::Apply() {
  bogLogNMEA = IsDlgButtonChecked(IDC_NMEA_SAVE_ALL) == BST_CHECKED;
  gIgnoreNmeaChecksum = IsDlgButtonChecked(IDC_NMEA_IGNORE_CHECKSUM) == BST_CHECKED;
  gIgnoreNmeaWarnings = IsDlgButtonChecked(IDC_NMEA_IGNORE_WARNINGS) == BST_CHECKED;
}
