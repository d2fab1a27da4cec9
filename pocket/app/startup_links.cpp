#include "pocket/app/startup_links.h"

void ApplyDisplaySettings(bool /*terrainFileMissing*/) {}
void ResetTilesAndBoxes() {}
void ShowMacCreadyBox() {}
void InvalidateAllTiles() {}
void SetDisplayGoalSlot(int /*slot*/) {}
void CreateDisplayObjects(CWnd* /*view*/) {}
void DeleteDisplayObjects() {}
void* CreateStartupWindow(CWnd* /*view*/) { return nullptr; }
void SetStartupCount(void* /*window*/, int /*step*/, int /*count*/) {}
void DestroyStartupWindow(void* /*window*/) {}
void RunResetDefaultsDialog() {}
