// What the flight so far has achieved, on three pages drawn onto the dialog: the legs of the
// free-distance and DMSt yo-yo routes, the current task, and the thermals of a chosen recent
// period (bar chart, average climb, circling shares). "<<<" and ">>>" turn the pages round.
#pragma once
#include <vector>

#include "mfc/framework.h"

inline constexpr unsigned kIddStatistics = 188;
inline constexpr int IDC_STATS_PREVIOUS = 1040;
inline constexpr int IDC_STATS_NEXT = 1039;
inline constexpr int IDC_STATS_PERIOD = 1252;

struct LegRow;
// The leg rows (legs, then the total) page 0 shows for optimisation row `row` (0 OLC free
// distance, 3 DMSt yo-yo); the caller holds gOptiLock.
std::vector<LegRow> OptimisationRouteLegs(int row);

// Index 0..8 of the thermal period list (30 min, 1 h .. 8 h); kept for the program's run.
extern BYTE igThermalWindow;

class CDlgStatistics : public CDialog {
 public:
  CDlgStatistics();
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  void DrawPage(CDC& dc);
  void DrawRoutesPage(CDC& dc, int& y);
  void DrawTaskPage(CDC& dc, int& y);
  void DrawThermalsPage(CDC& dc);
  void DrawLegRow(CDC& dc, int& y, int number, double km, int seconds);
  void DrawDoubleLine(CDC& dc, int& y);
  void Redraw();

  RECT m_area{};
  int m_period = 3600;
  int m_listBottom = 0;
  int m_rowHeight = 16;
};
