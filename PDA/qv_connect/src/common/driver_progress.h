// The progress and cancel interface that the program hands to every driver operation (null
// where no progress is shown). The progress dialog implements it.
#pragma once

#include "base/wintypes.h"

class IDriverProgress {
 public:
  virtual ~IDriverProgress() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() = 0;
  virtual void SetLines(int lines) = 0;
  virtual void SetPercentInTitle(bool on) = 0;
  // Answers the step before.
  virtual int SetStep(int step) = 0;
  // Answers the step before (the range puts the step back to 1); callers ignore it.
  virtual int SetRange(int low, int high) = 0;
  // The upper bound first.
  virtual void GetRange(int& high, int& low) = 0;
  virtual int GetPos() = 0;
  // Answers the bar's position before.
  virtual int SetPos(int pos) = 0;
  virtual void SetText(LPCTSTR text) = 0;
  virtual void SetTextId(UINT stringId) = 0;
  // Copies the current text into `buffer` (at most `capacity` characters with the
  // terminator); answers the number of characters copied.
  virtual int GetText(LPTSTR buffer, int capacity) = 0;
  // Answers the bar's position before.
  virtual int StepIt() = 0;
  virtual void EnableCancel(bool on) = 0;
  // True once the user asked to stop.
  virtual bool IsCancelled() = 0;
};
