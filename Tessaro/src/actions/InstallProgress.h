// What an install step reports its progress to, and asks whether the user wants to stop.
// Texts are single-byte (Windows-1252), as everywhere in the installer.
#pragma once

#include <string>

class InstallProgress {
 public:
  virtual ~InstallProgress() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() = 0;
  virtual void SetLineCount(int lines) = 0;
  virtual void SetShowPercent(bool on) = 0;
  // Returns the previous step.
  virtual int SetStep(int step) = 0;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void GetRange(int& lower, int& upper) = 0;
  virtual int GetPos() = 0;
  virtual void SetPos(int position) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetTextId(unsigned stringId) = 0;
  virtual void GetText(char* buffer, int size) = 0;
  virtual void StepIt() = 0;
  virtual void EnableCancel(bool enable) = 0;
  virtual bool IsCancelled() = 0;
};
