// Main-menu entry "Interfaces": the GPS interface page chooses the device that delivers
// positions, the serial port and its speed, restarts the port at once on every change and
// shows the received stream live; Esc restarts it with the settings it opened with. The
// NMEA page sets how the received stream is treated.
#pragma once
#include "pocket/dialogs/settings_page.h"

// Asks the serial thread for a port state (1 open, 6 close) and waits for it to move on;
// the application installs its port hand-over here. Without one the state is only set.
using PortStateRequest = void (*)(int state);
extern PortStateRequest gPortStateRequest;

class CDlgInterfaces : public CSettingsPage {
 public:
  CDlgInterfaces();

  // The choice on the page.
  struct Choice {
    int kind = 0;
    int speedIndex = -1;
    int port = 1;
    BOOL sirf = FALSE;
  };
  const Choice& Current() const { return m_current; }
  const CString& ViewText() const { return m_view; }
  BOOL Paused() const { return m_paused; }
  // Takes a device kind with its default speed and port, as the device list does.
  void ChooseDevice(int kind);
  // The live view's timer step.
  void CollectReceived();

 protected:
  void InitPage() override;
  void Apply() override { Restart(false); }
  void Restore() override { Restart(true); }
  BOOL OnPageCommand(int id, int code) override;
  void OnTimer(UINT_PTR id) override;

 private:
  void ShowChoice();
  void UpdateEnabling();
  void SetPaused(BOOL paused);
  // The restart: stores the choice (or, restoring, the settings at opening) and has the
  // serial thread close and open the port; every step is reported in the live view.
  void Restart(bool restore);
  void AddLine(const CString& line);
  void ShowView();

  Choice m_opening;
  int m_openingBaud = 4800;
  Choice m_current;
  CString m_view;
  BOOL m_paused = FALSE;
};

class CDlgNmea : public CSettingsPage {
 public:
  CDlgNmea();

 protected:
  void InitPage() override;
  void Apply() override;
};
