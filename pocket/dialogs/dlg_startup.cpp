#include "dlg_startup.h"

#include "dialog_ids.h"
#include "pocket/core/ini_file.h"

namespace {

constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;
constexpr DWORD kCount = SS_RIGHT | WS_VISIBLE;

// The version on top, one labelled count per reading step, and the safety advice. The
// counts are indexed by step: 0 airports, 1 turnpoints, 2 airspaces, 3 restored fixes.
const DialogTemplate kStartupTemplate{
    WS_POPUP | WS_VISIBLE | DS_SETFOREGROUND,
    0, 0, 86, 110, L"",
    {
        {WC_STATIC, L"", IDC_STARTUP_VERSION, SS_LEFT | WS_VISIBLE, 2, 2, 82, 8},
        {WC_STATIC, L"Reading turnpoints ...", IDC_STATIC, kLabel, 2, 20, 60, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 1, kCount, 62, 20, 22, 8},
        {WC_STATIC, L"Reading airports ...", IDC_STATIC, kLabel, 2, 29, 60, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 0, kCount, 62, 29, 22, 8},
        {WC_STATIC, L"Reading airspaces ...", IDC_STATIC, kLabel, 2, 38, 60, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 2, kCount, 62, 38, 22, 8},
        {WC_STATIC, L"Restoring flight ...", IDC_STATIC, kLabel, 2, 47, 60, 8},
        {WC_STATIC, L"/", IDC_STARTUP_COUNT0 + 3, kCount, 62, 47, 22, 8},
        {WC_STATIC, L"SAFETY ADVICE", IDC_STATIC, kLabel, 2, 60, 82, 9},
        {WC_STATIC, L"==>\r\n\r\n==>\r\n\r\n==>", IDC_STATIC, kLabel, 2, 70, 12, 38},
        {WC_STATIC,
         L"Always maintain\r\na good lookout!\r\nNever rely on the indications pocket*Sorvane gives you!\r\nRead and "
         L"understand the manual!",
         IDC_STATIC, kLabel, 15, 70, 70, 38},
    }};

}  // namespace

CDlgStartup::CDlgStartup(CWnd* parent) : CGroundDialog(&kStartupTemplate, parent) {}

CDlgStartup::~CDlgStartup() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgStartup::Create() { return CreateIndirect(&kStartupTemplate, m_pParentWnd) ? 1 : 0; }

BOOL CDlgStartup::OnInitDialog() {
  CDialog::OnInitDialog();
  CString version;
  version.Format(L"Launching pocket*Sorvane %s...", kSettingsVersion);
  SetDlgItemText(IDC_STARTUP_VERSION, version);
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
