// The application started headless with recording links: every main-menu entry the input
// reaches is recorded instead of run (unless a test keeps it), and the display, serial and
// dialog calls of the view are recorded by a fake set of links.
#pragma once
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "pocket/app/app_view_links.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/map/thread_2d.h"

namespace apptest {

struct RecordedCall {
  std::string what;
  int a = 0;
  int b = 0;
};

// The display's hit tests stay the program's own; the rest is recorded.
class FakeViewLinks : public CAppViewLinks {
 public:
  BOOL SerialThreadRunning() override { return running; }
  CMutex* PortMutex() override { return mutex; }
  int PortState() override { return state; }
  void SetPortState(int s) override {
    calls.push_back({"state", s});
    state = s;
    if (onState) onState(s);
  }
  void RestartSerialThread(CWnd* view, HDC hdc) override {
    calls.push_back({"restart", view != nullptr, hdc != nullptr});
  }
  void Wait(DWORD ms) override {
    waited += ms;
    if (onWait) onWait();
  }
  void SaveIgcFile() override { calls.push_back({"igc"}); }
  int ThumbAt(int, int) override { return thumb; }
  void PanMap(double dx, double dy) override { calls.push_back({"pan", int(dx), int(dy)}); }
  void RotateMap(int screen, double radians) override {
    calls.push_back({"rotate", screen, int(std::lround(radians * 180 / 3.14159265358979 * 10))});
  }
  void RunTurnpointCandidates(int x, int y) override {
    calls.push_back({"candidates", x, y});
    pauseSeen = igPauseCount;
  }
  UINT TrackContextMenu(int menu, POINT at, BOOL, BOOL) override {
    calls.push_back({"menu", menu, int(at.x)});
    return menuChoice;
  }
  int RunNavigationDialog(int entry, int (*)()) override {
    calls.push_back({"dialog", entry, 0});
    return 0;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const RecordedCall& c : calls) names.push_back(c.what);
    return names;
  }

  BOOL running = FALSE;
  CMutex* mutex = nullptr;
  int state = 0;
  DWORD waited = 0;
  int thumb = -1;
  UINT menuChoice = 0;
  int pauseSeen = -1;
  std::function<void(int)> onState;
  std::function<void()> onWait;
  std::vector<RecordedCall> calls;
};

// Entries reached, in order.
inline std::vector<int>& ReachedEntries() {
  static std::vector<int> reached;
  return reached;
}

template <int E>
int RecordEntry() {
  ReachedEntries().push_back(E);
  return 1;
}

template <int... E>
void RecordAllEntries(std::integer_sequence<int, E...>) {
  ((gMainMenu[E].callback = gMainMenu[E].callback != nullptr ? &RecordEntry<E> : nullptr), ...);
}

class ViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ReachedEntries().clear();
    SetViewLinks(&links_);
  }
  void TearDown() override {
    AppTest::TearDown();
    bogThread2DRunning = FALSE;
    InstallViewLinks();  // the program's own again
  }
  // Starts the program and stops its worker threads again, so that nothing but the test
  // drives the view (no deferred start-up arrives in the middle of a script); the stylus
  // still counts the paint thread as running. The recording links then take the place of
  // the program's own, which its start installed.
  void StartQuiet() {
    ASSERT_TRUE(Start());
    StopWorkerThreads();
    bogThread2DRunning = TRUE;
    SetViewLinks(&links_);
  }
  // Starts quietly; every entry is then recorded instead of run.
  void StartRecording() {
    StartQuiet();
    RecordAllEntries(std::make_integer_sequence<int, kMenuEntries>{});
  }
  // Runs an input script to its end.
  void Run(const std::string& script) {
    ASSERT_TRUE(host_->Script(script));
    host_->RunPending();
  }

  FakeViewLinks links_;
};

}  // namespace apptest
