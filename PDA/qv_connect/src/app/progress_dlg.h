// CProgressDlg: the small pop-up over the sheet during a recorder operation: one text line, a
// bar and Cancel. While it lives its parent is disabled. Every position update first runs the
// messages already waiting, so taps and Esc reach it while the driver works on this thread.
// CProgressDlgCallback hands it to the drivers as their IDriverProgress.
#pragma once

#include "PDA/qv_connect/src/app/progress_state.h"
#include "PDA/qv_connect/src/app/text_label.h"
#include "PDA/qv_connect/src/common/driver_progress.h"
#include <string>

#include "mfc/framework.h"

enum : UINT {
  IDS_PROGRESS_CANCEL = 65015,  // "&Cancel"
  IDC_PROGRESS_CANCEL = 10,
  IDC_PROGRESS_LABEL = 11,
  IDC_PROGRESS_BAR = 12,
};

class CProgressDlg : public CDialog {
 public:
  static constexpr int kCreateTextWidth = 220;
  static constexpr int kLinesTextWidth = 390;

  CProgressDlg(CWnd* parent, const CString& title, bool smooth);
  ~CProgressDlg() override;

  bool Exists() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  bool Cancelled() const { return m_cancelled; }
  const CString& CancelText() const { return m_cancelText; }
  // The button's caption: the string-table text, or the built-in one when that is missing.
  static CString CancelCaption(const std::wstring* stringTableText);
  const CProgressState& State() const { return m_state; }
  CTextLabel& Label() { return m_label; }
  // Lays the window out for `lines` text lines `textWidth` pixels wide.
  void Layout(int lines, int textWidth);
  // Runs the waiting messages; Esc or a tap on Cancel cancels.
  void PumpMessages();
  void Cancel();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override { Cancel(); }
  void OnOK() override {}

  void ResetWindow();
  int ApplyPos(int position);
  void SetLabelText(const CString& text);

  CProgressState m_state;
  bool m_cancelled = false;
  bool m_disableParent = true;
  int m_lines = 1;
  CTextLabel m_label;
  CString m_cancelText;
  bool m_smooth;
  CWnd* m_parent;
};

class CProgressDlgCallback : public IDriverProgress, public CProgressDlg {
 public:
  CProgressDlgCallback(CWnd* parent, const CString& title, bool smooth = true);

  void Show() override;
  void Hide() override;
  bool IsVisible() override;
  void SetLines(int lines) override;
  void SetPercentInTitle(bool on) override;
  int SetStep(int step) override;
  int SetRange(int low, int high) override;
  void GetRange(int& high, int& low) override;
  int GetPos() override;
  int SetPos(int pos) override;
  void SetText(LPCTSTR text) override;
  void SetTextId(UINT stringId) override;
  int GetText(LPTSTR buffer, int capacity) override;
  int StepIt() override;
  void EnableCancel(bool on) override;
  bool IsCancelled() override { return m_cancelled; }
};
