#include "projections.h"

#include <cstring>

#include "display.h"
#include "map_files.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/position/fixes.h"
#include "pocket/core/data_folders.h"
#include "tiles.h"
#include "tiles_lock.h"

CProjections gProjections;

namespace {
// Where the zoom factor sits in a zoom row of the settings.
constexpr int kZoomFactorOffset = 8;
}  // namespace

double GetZoomFactor(int screen, int level) {
  double factor;
  std::memcpy(&factor, gZoomRows[screen][level] + kZoomFactorOffset, sizeof factor);
  return factor;
}

void SetZoomFactor(int screen, int level, double factor) {
  std::memcpy(gZoomRows[screen][level] + kZoomFactorOffset, &factor, sizeof factor);
}

CProjections::CProjections() {
  for (int i = 0; i < kMapFileLevels; ++i) apProjection[i] = new CProjection;
  for (int i = kMapFileLevels; i < kTerrainProjection; ++i) apProjection[i] = apProjection[3];
  apProjection[kTerrainProjection] = new CProjection;
}

CProjections::~CProjections() {
  for (int i = 0; i < kMapFileLevels; ++i) delete apProjection[i];
  delete apProjection[kTerrainProjection];
}

void CProjections::Load(BOOL reproject) {
  static const double kDefaultFactors[kMapFileLevels] = {0.125, 0.25, 0.5, 1.0};
  // The tile thread and the terrain lookup read the files and projections under this lock.
  CSingleLock lock(&gTilesLock, TRUE);
  for (int level = 0; level < kMapFileLevels; ++level) {
    CFileNoThrow*& file = gZoomMapFiles[0][level];
    const bool hadFile = file != nullptr;
    if (apProjection[level]->ReadHeader(file)) continue;
    SetZoomFactor(0, level, kDefaultFactors[level]);
    if (hadFile) {
      // The same file was opened for map screen 1: drop it too, and both paths, so that no
      // screen draws or reopens tiles of a file whose calibration was refused.
      delete gZoomMapFiles[1][level];
      gZoomMapFiles[1][level] = nullptr;
      for (int screen = 0; screen < kMapScreens; ++screen) gMapFilePaths[screen * kMapFileLevels + level].Empty();
    }
  }
  for (int i = kMapFileLevels; i < kTerrainProjection; ++i) apProjection[i] = apProjection[3];
  for (int screen = 0; screen < kMapScreens; ++screen)
    for (int level = kMapFileLevels; level < kZoomLevels; ++level) gZoomMapFiles[screen][level] = gZoomMapFiles[screen][3];
  apProjection[kTerrainProjection]->ReadHeader(pgTerrainMapFile);
  bogTerrainMapOpen = pgTerrainMapFile != nullptr;
  if (reproject) ReprojectMapPositions();
}

// Everything that keeps its position in map pixels follows the new projections. The
// optimisation thread reads the fixes' and task points' map positions under gOptiLock.
void CProjections::ReprojectMapPositions() {
  {
    CSingleLock opti(&gOptiLock, TRUE);
    gAirspace.Reproject();
    gFixes.ReprojectFixes();
    if (pgTasks != nullptr) pgTasks->Reproject();
    gWaypoint.Reproject();
  }
  if (pgTiles != nullptr) {
    pgTiles->Invalidate(0);
    pgTiles->Invalidate(1);
  }
  if (pgDisplay != nullptr) pgDisplay->ProjectCurrentPosition();
}
