// Progress on a wizard page: the page's bar and status text, and the sheet's Cancel button
// watched while a long step runs on the user-interface thread.
#pragma once

#include "Tessaro/src/actions/InstallProgress.h"

class CProgressCtrl;
class CWnd;

class PageProgress : public InstallProgress {
 public:
  // statusText and cancelControl may be null; none of the three is owned. Without a
  // cancel control nothing is pumped and the run cannot be cancelled.
  PageProgress(CProgressCtrl* bar, CWnd* statusText, CWnd* cancelControl);

  void Show() override;
  void Hide() override;
  bool IsVisible() override;
  void SetLineCount(int) override {}
  void SetShowPercent(bool on) override { showPercent_ = on; }
  int SetStep(int step) override;
  void SetRange(int lower, int upper) override;
  void GetRange(int& lower, int& upper) override;
  int GetPos() override;
  void SetPos(int position) override;
  void SetText(const std::string& text) override;
  void SetTextId(unsigned stringId) override;
  void GetText(char*, int) override {}
  void StepIt() override;
  void EnableCancel(bool) override {}
  bool IsCancelled() override { return cancelled_; }

 private:
  // Keeps the wizard responsive and turns Escape or a click on Cancel into a cancel request.
  void PumpMessages();

  CProgressCtrl* bar_;
  CWnd* statusText_;
  CWnd* cancelControl_;
  bool cancelled_ = false;
  bool showPercent_ = false;
};
