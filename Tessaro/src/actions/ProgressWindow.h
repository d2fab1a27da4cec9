// The installer's free-standing progress window: one or more lines of text, a bar and a
// Cancel button in a small pop-up that disables its parent while it is up. The caller does
// the work on the user-interface thread and lets the window pump messages between steps,
// which is how a press of Cancel or Escape reaches it.
#pragma once

#include <string>

#include "mfc/wnd.h"

class CProgressWindow : public CWnd {
 public:
  static constexpr int kCancelId = 10;
  static constexpr int kTextId = 11;
  static constexpr int kBarId = 12;
  static constexpr UINT kCancelLabelString = 4158;
  static constexpr int kWidth = 390;

  CProgressWindow() = default;
  CProgressWindow(CWnd* parent, LPCTSTR title, BOOL smooth = FALSE);
  ~CProgressWindow() override;

  // Creates the window hidden; 1 on success, 0 on failure.
  BOOL Create(CWnd* parent, LPCTSTR title, BOOL smooth = FALSE);
  // Creates the window over the application's main window when it does not exist yet.
  BOOL Begin(LPCTSTR title, BOOL smooth = FALSE);
  void Show();
  // Empty text, position 0, not cancelled, hidden.
  void Hide();
  void Close();

  int SetRange(int lower, int upper, int step = 1);
  int SetStep(int step);
  // Positions outside the range are clamped to it.
  int SetPos(int position);
  int OffsetPos(int delta) { return SetPos(position_ + delta); }
  int StepIt() { return SetPos(position_ + step_); }
  int GetPos() const { return position_; }
  void GetRange(int& lower, int& upper) const { lower = lower_, upper = upper_; }
  int GetStep() const { return step_; }

  void SetText(LPCTSTR format, ...);
  void GetText(LPTSTR buffer, int size) const;
  std::wstring Text() const;
  void EnableCancel(BOOL enable);
  void SetPercentInCaption(BOOL on);
  void SetRememberPosition(bool on) { rememberPosition_ = on; }
  void LayoutForLines(int lines, int width);

  // Processes waiting messages until none is left or the user cancelled.
  void PumpMessages(BOOL escapeCancels);
  void Cancel();
  bool IsCancelled() const { return cancelled_; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  void PlaceWindow();
  void SaveWindowPosition();

  CWnd text_;
  CWnd bar_;
  CWnd cancel_;
  std::wstring captionBase_ = L"Progress";
  HFONT font_ = nullptr;
  bool cancelled_ = false;
  bool disableParent_ = true;
  bool rememberPosition_ = false;
  int position_ = 0;
  int lastPercent_ = 0;
  int step_ = 1;
  int lower_ = 0;
  int upper_ = 100;
  int textLines_ = 1;
  bool percentInCaption_ = true;
  CWnd* parent_ = nullptr;
};
