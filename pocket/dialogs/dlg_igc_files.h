// The IGC flight files of all storage roots: "Play" replays the chosen flight instead of
// the serial receiver's data, "Delete" removes the file at once (no question asked).
#pragma once
#include <vector>

#include "pocket/dialogs/field_dialog.h"
#include "pocket/dialogs/igc_file_list.h"

inline constexpr int IDC_IGC_LIST = 1089;
inline constexpr int IDC_IGC_DELETE = 3;

class CDlgIgcFiles : public CFieldDialog {
 public:
  explicit CDlgIgcFiles(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CListBox m_list;

  // The path of the chosen entry; empty without one.
  CString SelectedPath() const;
  void DeleteSelected();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // Each list item's data is its index here, so the path never depends on the shown text.
  std::vector<IgcListEntry> m_entries;
};
