// The progress and cancel interface that the program hands to every driver operation (null
// where no progress is shown). The progress dialog implements it.
#pragma once

#include "base/wintypes.h"

class IDriverProgress {
 public:
  virtual ~IDriverProgress() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Reserved() {}  // kept for the slot order; the drivers never call it
  virtual void SetLines(int lines) = 0;
  virtual void SetPercentInTitle(bool on) = 0;
  virtual void SetStep(int step) = 0;
  virtual void SetRange(int low, int high) = 0;
  virtual void GetRange(int& low, int& high) = 0;
  virtual int GetPos() = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(LPCTSTR text) = 0;
  virtual void SetTextId(UINT stringId) = 0;
  // Copies the current text into `buffer` (at most `capacity` characters with the terminator).
  virtual void GetText(LPTSTR buffer, int capacity) = 0;
  virtual void StepIt() = 0;
  virtual void EnableCancel(bool on) = 0;
  // True once the user asked to stop.
  virtual bool IsCancelled() = 0;
};
