#include "dlg_progress.h"

#include <algorithm>

#include "dialog_ids.h"

namespace {

const DialogTemplate kProgressTemplate{
    WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER,
    0, 0, 80, 36, L"",
    {
        {WC_STATIC, L"Reading tail of IGC file...", IDC_PROGRESS_TEXT, SS_CENTER | WS_VISIBLE, 4, 4, 72, 10},
        {PROGRESS_CLASS, L"", IDC_PROGRESS_BAR, WS_BORDER | WS_VISIBLE, 4, 18, 72, 10},
    }};

}  // namespace

CDlgProgress::CDlgProgress(CWnd* parent, int start, int upperBound)
    : CGroundDialog(&kProgressTemplate, parent), iPos(start), iUpper(upperBound > 0 ? upperBound : 100) {}

CDlgProgress::~CDlgProgress() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgProgress::Create() {
  platform::ui::RegisterDialogTemplate(kIddProgress, kProgressTemplate);
  return CreateIndirect(&kProgressTemplate, m_pParentWnd) && m_hWnd ? 1 : 0;
}

BOOL CDlgProgress::OnInitDialog() {
  CGroundDialog::OnInitDialog();
  SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, iUpper);
  iPos = std::clamp(iPos, 0, iUpper);
  SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(iPos), 0);
  return TRUE;
}

void CDlgProgress::SetPos(int position) {
  iPos = std::clamp(position, 0, iUpper);
  if (!m_hWnd) return;
  SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(iPos), 0);
  if (CWnd* bar = GetDlgItem(IDC_PROGRESS_BAR)) bar->UpdateWindow();
}
