#include "dlg_startup.h"

#include "dialog_ids.h"
#include "pocket/core/ini_file.h"

namespace {

constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;
constexpr DWORD kCount = SS_RIGHT | WS_VISIBLE;

// The whole screen: the version on top, one labelled count per loading step below.
const DialogTemplate kStartupTemplate{
    WS_POPUP | WS_VISIBLE | DS_SETFOREGROUND,
    0, 0, 86, 110, L"",
    {
        {WC_STATIC, L"", IDC_STARTUP_VERSION, SS_CENTER | WS_VISIBLE, 2, 10, 82, 10},
        {WC_STATIC, L"Loading...", IDC_STATIC, SS_CENTER | WS_VISIBLE, 2, 24, 82, 8},
        {WC_STATIC, L"Airports", IDC_STATIC, kLabel, 4, 40, 48, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 0, kCount, 54, 40, 28, 8},
        {WC_STATIC, L"Turnpoints", IDC_STATIC, kLabel, 4, 52, 48, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 1, kCount, 54, 52, 28, 8},
        {WC_STATIC, L"Airspaces", IDC_STATIC, kLabel, 4, 64, 48, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 2, kCount, 54, 64, 28, 8},
        {WC_STATIC, L"Flight fixes", IDC_STATIC, kLabel, 4, 76, 48, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 3, kCount, 54, 76, 28, 8},
    }};

}  // namespace

CDlgStartup::CDlgStartup(CWnd* parent) : CDialog(&kStartupTemplate, parent) {}

CDlgStartup::~CDlgStartup() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgStartup::Create() { return CreateIndirect(&kStartupTemplate, m_pParentWnd) ? 1 : 0; }

BOOL CDlgStartup::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_STARTUP_VERSION, kSettingsVersion);
  for (int step = 0; step < kStartupSteps; ++step) SetDlgItemText(IDC_STARTUP_COUNT0 + step, L"/");
  return TRUE;
}

void CDlgStartup::SetCount(int step, int count) {
  if (!m_hWnd || step < 0 || step >= kStartupSteps) return;
  CString text;
  text.Format(L"%4d", count);
  SetDlgItemText(IDC_STARTUP_COUNT0 + step, text.GetString());
  // The loaders run on the user-interface thread: no message loop would paint it meanwhile.
  if (CWnd* row = GetDlgItem(IDC_STARTUP_COUNT0 + step)) {
    row->Invalidate(TRUE);
    row->UpdateWindow();
  }
}
