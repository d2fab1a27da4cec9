// The program's view links (view_links.h): the serial thread itself, the display's hit
// tests and drags, the context menus, the IGC save and the navigation dialogs run as they
// are. Installed by the composition root (app_links.cpp). Not final: the program tests
// derive recording links from it that keep the display's own hit tests.
#pragma once
#include "pocket/app/view_links.h"

class CAppViewLinks : public CViewLinks {
 public:
  BOOL SerialThreadRunning() override;
  CMutex* PortMutex() override;
  int PortState() override;
  void SetPortState(int state) override;
  void RestartSerialThread(CWnd* view, HDC hdc) override;
  void Wait(DWORD ms) override;
  void SaveIgcFile() override;
  int HitCorner(int x, int y) override;
  int HitEdgeCentre(int x, int y) override;
  int ThumbAt(int x, int y) override;
  int ThumbPlacementAt(int x, int y) override;
  void MoveThumb(int placement, int x, int y) override;
  void DropThumb(int placement) override;
  BOOL ThumbScrollArrows(int x, int y) override;
  int TaskLabelAt(int x, int y) override;
  void MoveTaskPoint(int label, int x, int y) override;
  int SelectedTaskPoint() override;
  void SetSelectedTaskPoint(int point) override;
  void PanMap(double dx, double dy) override;
  void RotateMap(int screen, double radians) override;
  int ReplayControlAt(int x, int y) override;
  int ProfileTimeAt(int x) override;
  void RunTurnpointCandidates(int x, int y) override;
  UINT TrackContextMenu(int menu, POINT screen, BOOL locked, BOOL noPoints) override;
  int RunNavigationDialog(int entry, int (*run)()) override;
};

// Installs the program's view links (part of InstallApplicationLinks).
void InstallViewLinks();
