#include "pocket/app/startup_links.h"

#include <cstdlib>

#include "kernel/thread_api.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/log_file.h"
#include "ui/string_table.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/dialogs/dlg_reset_defaults.h"
#include "pocket/dialogs/dlg_startup.h"
#include "pocket/flight/polar.h"
#include "pocket/infobox/info_box_links.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/map/picture_surface.h"
#include "pocket/map/tiles.h"
#include "pocket/map/zoom_table.h"

namespace {

constexpr unsigned kTextNotEnoughMemory = 57397;
constexpr int kTerrainClearanceBox = 17;
constexpr int kMacCreadyBox = 15;
constexpr int kOlcLeagueBox = 26;
constexpr int kOlcLeagueDefaultFlag = 0x20;

template <class T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

void CreateDisplayObjects(HDC screen) {
  // The display makes its thirty boxes through the info-box links (installed by
  // InstallApplicationLinks before this).
  pgDisplay = new CDisplay(screen, 240, 320);
  pgTiles = new CTiles(screen);
  if (!pgTiles->Usable()) {
    // Without 30 tiles no map screen can be drawn: nothing has been started or loaded yet.
    const std::wstring* text = platform::ui::FindString(kTextNotEnoughMemory);
    CoreMessageBox(text != nullptr ? CString(text->c_str())
                                   : CString(L"SEVERE ERROR: Not enough memory!\r\npocket*Sorvane has to be terminated."),
                   kMbOk);
    WriteLogLine(L"E: Not enough memory for the map tiles.\r\n");
    std::exit(1);
  }
  CreateDibSurface(gPictureSurface, kPictureSurfaceWidth, kPictureSurfaceHeight);
}

void DeleteDisplayObjects() {
  DeleteDibSurface(gPictureSurface);
  DeleteAndClear(pgTiles);
  DeleteAndClear(pgDisplay);
}

void ApplyDisplaySettings(bool terrainFileMissing) {
  if (const int mended = MendZoomFactors(); mended > 0)
    WriteLogLine(L"I: %d zoom rows without a zoom factor got the default.\r\n", mended);
  ApplyThumbSettings();
  for (CThumbs& layout : gThumbs)
    for (ThumbPlacement& placement : layout.aPlacement)
      if (placement.iType == kOlcLeagueBox) placement.iFlags &= ~kOlcLeagueDefaultFlag;
  if (pgDisplay != nullptr) {
    pgDisplay->ApplyThumbVisibility();
    pgDisplay->ApplyFixedOrientation(0);
    pgDisplay->ApplyFixedOrientation(1);
  }
  for (CThumbs& layout : gThumbs) {
    if (terrainFileMissing) layout.HideThumb(kTerrainClearanceBox, TRUE);
    layout.HideThumb(kOlcLeagueBox, FALSE);
    layout.Layout();
  }
}

BOOL SaveSettingsFile() {
  StoreThumbSettings();
  if (pgIniFile == nullptr || pgIniFile->Save()) return TRUE;
  WriteLogLine(L"E: The settings file could not be saved.\r\n");
  return FALSE;
}

void ResetTilesAndBoxes() {
  if (pgTiles != nullptr) pgTiles->Invalidate(kTileKindAll);
  if (pgDisplay != nullptr) pgDisplay->SetThumbsMode(2);
}

void ShowMacCreadyBox() {
  if (pgDisplay == nullptr || pgPolar == nullptr) return;
  if (CThumb* box = pgDisplay->GetThumb(static_cast<ThumbType>(kMacCreadyBox))) box->SetValue(pgPolar->GetMacCready());
}

void InvalidateAllTiles() {
  if (pgTiles != nullptr) pgTiles->Invalidate(kTileKindAll);
}

void SetDisplayGoalSlot(int slot) {
  if (pgDisplay != nullptr) pgDisplay->iGoalSlot = slot;
}

void* CreateStartupWindow(CWnd* view) {
  auto* window = new CDlgStartup(view);
  if (window->Create() != 1) {
    delete window;
    return nullptr;
  }
  // The loading that follows keeps the user-interface thread busy: paint the window now.
  window->UpdateWindow();
  return window;
}

void SetStartupCount(void* window, int step, int count) {
  if (window != nullptr) static_cast<CDlgStartup*>(window)->SetCount(step, count);
}

void DestroyStartupWindow(void* window) {
  auto* startup = static_cast<CDlgStartup*>(window);
  if (startup == nullptr) return;
  startup->DestroyWindow();
  delete startup;
}

void RunResetDefaultsDialog() {
  CPauseWorkers pause;
  CDlgResetDefaults dialog;
  dialog.DoModal();
}
