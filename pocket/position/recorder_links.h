// What the flight recorder reaches above its own layer at start-up, in flight and at QUIT:
// the questions and messages to the pilot, the worker threads, the flight-data reset, the
// position source, the start-up window's counter and the progress dialog. Start-up installs
// the real forwarding; a use before that is reported (link_report.h), answers "no" and does
// nothing.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"
#include "ui/window_api.h"

class CRecorderLinks {
 public:
  virtual ~CRecorderLinks() = default;

  // IDYES or IDNO; anything else when the question went unanswered (the program was
  // stopped while it asked).
  virtual int AskYesNo(const CString& text) = 0;
  virtual void ShowError(const CString& text) = 0;
  // From the position thread, which must not wait for the pilot: the message is shown on
  // the user-interface thread.
  virtual void TellPilot(const CString& text) = 0;
  // StopWorkerThreads: afterwards no thread writes B records any more.
  virtual void StopWorkerThreads() = 0;
  // ResetFlightData: every flight-scoped object starts anew (the fix store among them).
  virtual void ResetFlightData() = 0;
  // Under the position-source lock: keepRecovered clears the reset-on-serial-start flag,
  // then the serial source is wanted.
  virtual void SelectSerialSource(bool /*keepRecovered*/) = 0;
  virtual void ShowStartupCount(int /*lines*/) = 0;
  // The progress window while the IGC file is written: begin, the steps 0, 10, ... 90, end.
  // Each step moves the bar and holds it 100 ms when the window is shown.
  virtual void BeginSaveProgress() = 0;
  virtual void SetSaveProgress(int /*percent*/) = 0;
  virtual void EndSaveProgress() = 0;
};

// Answers every question "no" and does nothing else. What an accessor hands out when
// nothing is installed, and the base of test fakes.
class CNullRecorderLinks : public CRecorderLinks {
 public:
  int AskYesNo(const CString&) override { return IDNO; }
  void ShowError(const CString&) override {}
  void TellPilot(const CString&) override {}
  void StopWorkerThreads() override {}
  void ResetFlightData() override {}
  void SelectSerialSource(bool) override {}
  void ShowStartupCount(int) override {}
  void BeginSaveProgress() override {}
  void SetSaveProgress(int) override {}
  void EndSaveProgress() override {}
};

CRecorderLinks& RecorderLinks();
// Null uninstalls the links. The object must outlive its use.
void SetRecorderLinks(CRecorderLinks* links);
