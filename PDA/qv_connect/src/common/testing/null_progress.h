// A progress object for driver tests that shows nothing and never cancels; a test derives
// from it and overrides only what it watches.
#pragma once

#include "PDA/qv_connect/src/common/driver_progress.h"

namespace qvtest {

class NullProgress : public IDriverProgress {
 public:
  void Show() override {}
  void Hide() override {}
  bool IsVisible() override { return false; }
  void SetLines(int) override {}
  void SetPercentInTitle(bool) override {}
  int SetStep(int) override { return 1; }
  int SetRange(int, int) override { return 1; }
  void GetRange(int& high, int& low) override { high = low = 0; }
  int GetPos() override { return 0; }
  int SetPos(int) override { return 0; }
  void SetText(LPCTSTR) override {}
  void SetTextId(UINT) override {}
  int GetText(LPTSTR buffer, int capacity) override {
    if (capacity > 0) buffer[0] = 0;
    return 0;
  }
  int StepIt() override { return 0; }
  void EnableCancel(bool) override {}
  bool IsCancelled() override { return false; }
};

}  // namespace qvtest
