// The library's modeless progress dialog: one bar (0..100) and a Cancel button. Update
// pumps the thread's messages, so the host stays live (and may call back into the library)
// while a download runs. Quiet switches every window off; the operations then succeed.
#pragma once

#include <string>

#include "ui/window_api.h"

constexpr int kProgressDialogId = 4000;
constexpr int kProgressBarId = 1006;

class ProgressDialog {
 public:
  ProgressDialog();
  virtual ~ProgressDialog();

  // Parent null: the owner window given to the library.
  bool Create(const std::string& title, HWND parent);
  bool Update(int position);
  // Re-enables the window given (the owner window when null) and closes the dialog; false
  // when Cancel was pressed during its life.
  bool Destroy(HWND window);
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }
  HWND Window() const { return dialog_; }
  static bool Cancelled();

 private:
  HWND dialog_ = nullptr;
  bool quiet_ = false;
};
