// What the flight recorder reaches above its own layer at start-up and at QUIT: the
// questions to the pilot, the worker threads, the flight-data reset, the position source,
// the start-up window's counter and the progress dialog. The defaults ask through the
// message box and leave the rest alone; start-up installs the real forwarding.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

class CRecorderLinks {
 public:
  virtual ~CRecorderLinks() = default;

  // IDYES or IDNO.
  virtual int AskYesNo(const CString& text);
  virtual void ShowError(const CString& text);
  // StopWorkerThreads: afterwards no thread writes B records any more.
  virtual void StopWorkerThreads() {}
  // ResetFlightData: every flight-scoped object starts anew (the fix store among them).
  virtual void ResetFlightData() {}
  // Under the position-source lock: keepRecovered clears the reset-on-serial-start flag,
  // then the serial source is wanted.
  virtual void SelectSerialSource(bool /*keepRecovered*/) {}
  virtual void ShowStartupCount(int /*lines*/) {}
  // The progress window while the IGC file is written: begin, the steps 0, 10, ... 90, end.
  // Each step moves the bar and holds it 100 ms when the window is shown.
  virtual void BeginSaveProgress() {}
  virtual void SetSaveProgress(int /*percent*/) {}
  virtual void EndSaveProgress() {}
};

CRecorderLinks& RecorderLinks();
// Null puts the default links back. The object must outlive its use.
void SetRecorderLinks(CRecorderLinks* links);
