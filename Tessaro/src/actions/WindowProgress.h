// Progress in the installer's free-standing progress window, for work outside a wizard page.
#pragma once

#include "Tessaro/src/actions/InstallProgress.h"
#include "Tessaro/src/actions/ProgressWindow.h"

class WindowProgress : public InstallProgress {
 public:
  // A window captioned "Progress" over the application's main window.
  WindowProgress();
  WindowProgress(CWnd* parent, LPCTSTR caption, bool smooth);

  void Show() override;
  void Hide() override;
  bool IsVisible() override;
  void SetLineCount(int lines) override { window_.LayoutForLines(lines, CProgressWindow::kWidth); }
  void SetShowPercent(bool on) override { window_.SetPercentInCaption(on); }
  int SetStep(int step) override { return window_.SetStep(step); }
  void SetRange(int lower, int upper) override { window_.SetRange(lower, upper, 1); }
  void GetRange(int& lower, int& upper) override { window_.GetRange(lower, upper); }
  int GetPos() override { return window_.GetPos(); }
  void SetPos(int position) override;
  void SetText(const std::string& text) override;
  void SetTextId(unsigned stringId) override;
  void GetText(char* buffer, int size) override;
  void StepIt() override;
  void EnableCancel(bool enable) override { window_.EnableCancel(enable); }
  bool IsCancelled() override { return window_.IsCancelled(); }

  CProgressWindow& Window() { return window_; }

 private:
  CProgressWindow window_;
};
