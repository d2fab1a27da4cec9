#include "pocket/dialogs/dlg_declaration.h"

#include <cstring>

#include "base/ticks_time.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/shared_helpers.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/recovery_file.h"

using namespace settings_layout;

namespace {

constexpr int kFieldChars = 40;  // 39 characters and the terminating 0
constexpr int kKeyboardFreeText = 1;
constexpr DWORD kLockWaitMs = 10000;

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kDeclarationTemplate{
    kPage, 0, 0, 86, 110, L"Declaration",
    {
        Label(L"Declaration q*V-logger", IDC_DECL_TITLE, 2, 3, 82),
        Label(L"Pilot", 1230, 2, 16, 82),
        {WC_EDIT, L"", IDC_DECL_EDIT0, kEdit, 2, 26, 64, 12},
        Push(L"...", IDC_DECL_KEYBOARD0, 68, 26, 16, 12),
        Label(L"Glider type (eg. ASW 20)", 1232, 2, 42, 82),
        {WC_EDIT, L"", IDC_DECL_EDIT0 + 2, kEdit, 2, 52, 64, 12},
        Push(L"...", IDC_DECL_KEYBOARD0 + 1, 68, 52, 16, 12),
        Label(L"Call sign (eg. N-12345)", 1234, 2, 68, 82),
        {WC_EDIT, L"", IDC_DECL_EDIT0 + 4, kEdit, 2, 78, 64, 12},
        Push(L"...", IDC_DECL_KEYBOARD0 + 2, 68, 78, 16, 12),
        EscButton(), OkButton(),
    }};

}  // namespace

wchar_t* DeclarationField(DeclarationRecord& record, int n) {
  switch (n) {
    case 0: return record.pilot;
    case 1: return record.gliderType;
    default: return record.callSign;
  }
}

BOOL ApplyDeclaration(const DeclarationRecord& record, DWORD waitMs) {
  // The position thread processes fixes under this lock: the record must not be emptied
  // nor the header's declaration change while a fix is being written.
  CSingleLock source(pgPosSource != nullptr ? &pgPosSource->m_lock : nullptr);
  if (pgPosSource != nullptr && !source.Lock(waitMs)) return FALSE;
  if (pgRecoveryFile != nullptr) pgRecoveryFile->Empty();
  std::memcpy(&gDeclaration, &record, sizeof gDeclaration);
  ResetFlightData();
  return TRUE;
}

CDlgDeclaration::CDlgDeclaration() : CSettingsPage(&kDeclarationTemplate) {}

void CDlgDeclaration::InitPage() {
  std::memcpy(&m_copy, &gDeclaration, sizeof m_copy);
  for (int n = 0; n < 3; ++n) {
    wchar_t* field = DeclarationField(m_copy, n);
    field[kFieldChars - 1] = 0;  // a damaged settings file must not run past the field
    SetDlgItemText(IDC_DECL_EDIT0 + 2 * n, field);
  }
}

void CDlgDeclaration::ReadBack() {
  for (int n = 0; n < 3; ++n) {
    CString text;
    GetDlgItemText(IDC_DECL_EDIT0 + 2 * n, text);
    CopyToBuffer(DeclarationField(m_copy, n), text, kFieldChars);
  }
}

void CDlgDeclaration::RunKeyboardFor(int field) {
  ReadBack();
  SetKeyboardInput(DeclarationField(m_copy, field), kKeyboardFreeText);
  RunKeyboard(m_hWnd);
  CopyToBuffer(DeclarationField(m_copy, field), gKeyboardPreset.text, kFieldChars);
  SetDlgItemText(IDC_DECL_EDIT0 + 2 * field, DeclarationField(m_copy, field));
}

BOOL CDlgDeclaration::OnPageCommand(int id, int code) {
  if (id < IDC_DECL_KEYBOARD0 || id >= IDC_DECL_KEYBOARD0 + 3 || code != BN_CLICKED) return FALSE;
  RunKeyboardFor(id - IDC_DECL_KEYBOARD0);
  return TRUE;
}

void CDlgDeclaration::OnOK() {
  ReadBack();
  if (CoreMessageBox(L"Are you sure you want to apply all changes to the declaration which will cause a new IGC "
                     L"file to be written?",
                     kMbYesNo) != kIdYes) {
    EndPage(kPageEsc, true);
    return;
  }
  if (!ApplyDeclaration(m_copy, kLockWaitMs)) {
    CoreMessageBox(L"The flight data are busy: the declaration was not changed. Please try again.", kMbOk);
    EndPage(kPageEsc, true);
    return;
  }
  EndPage(kPageOk, true);
}
