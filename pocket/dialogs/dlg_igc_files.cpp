#include "pocket/dialogs/dlg_igc_files.h"

#include "kernel/file_ops.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/global_tools.h"
#include "pocket/position/pos_source.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// The page's layout scaled to the 86 x 110 units that fill the screen.
const DialogTemplate kIgcTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"IGC files",
    {
        {WC_LISTBOX, L"", IDC_IGC_LIST, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 1, 1,
         85, 95},
        {WC_BUTTON, L"Play", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 58, 98, 28, 12},
        {WC_BUTTON, L"Delete", IDC_IGC_DELETE, kPush, 20, 98, 22, 12},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 98, 17, 12},
    }};

}  // namespace

CDlgIgcFiles::CDlgIgcFiles(CWnd* parent) : CFieldDialog(&kIgcTemplate, parent) {}

void CDlgIgcFiles::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_IGC_LIST, m_list); }

BOOL CDlgIgcFiles::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  CListBox* list = &m_list;
  list->SetFont(&gFileListFont);
  m_entries = CollectIgcFiles(gDataFolders, igDataFolderCount);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const int at = list->AddString(m_entries[i].text);
    if (at >= 0) list->SetItemData(at, i);
  }
  return TRUE;
}

CString CDlgIgcFiles::SelectedPath() const {
  const CListBox* list = &m_list;
  const int chosen = list != nullptr ? list->GetCurSel() : -1;
  if (chosen < 0) return CString();
  const size_t entry = list->GetItemData(chosen);
  return entry < m_entries.size() ? IgcEntryPath(gDataFolders, igDataFolderCount, m_entries[entry]) : CString();
}

void CDlgIgcFiles::DeleteSelected() {
  const CString path = SelectedPath();
  if (path.IsEmpty()) return;
  if (!DeleteFile(path)) {
    CString text;
    text.Format(L"The file '%s' could not be deleted.", path.GetString());
    CoreMessageBox(text, kMbOk);
    return;
  }
  CListBox* list = &m_list;
  list->DeleteString(list->GetCurSel());
  Invalidate();
}

BOOL CDlgIgcFiles::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_IGC_DELETE) {
    DeleteSelected();
    return TRUE;
  }
  return CFieldDialog::OnCommand(wParam, lParam);
}

void CDlgIgcFiles::OnOK() {
  const CString path = SelectedPath();
  if (!path.IsEmpty() && pgPosSource != nullptr) pgPosSource->StartReplay(path);
  PauseAndEnd(IDOK);
}
