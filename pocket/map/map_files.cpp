#include "map_files.h"

#include "pocket/core/data_folders.h"
#include "pocket/core/log_file.h"
#include "map_file_format.h"
#include "tiles_lock.h"

CFileNoThrow* gZoomMapFiles[kMapScreens][kZoomLevels] = {};
CString gMapFilePaths[kMapScreens * kMapFileLevels];
CFileNoThrow* pgTerrainMapFile = nullptr;

namespace {

CString OrNotAvailable(const CString& path) { return path.IsEmpty() ? CString(L"not available") : path; }

// Drops the level-3 aliases of one screen before its level-3 file changes.
void PointMagnifiedRowsAt(int screen, CFileNoThrow* file) {
  for (int level = kMapFileLevels; level < kZoomLevels; ++level) gZoomMapFiles[screen][level] = file;
}

}  // namespace

CString OpenMapFile(CFileNoThrow*& file, const CString& name) {
  const CString path = FindDataFile(name, CString(), TRUE);
  if (path.IsEmpty()) {
    delete file;
    file = nullptr;
    return path;
  }
  if (file != nullptr)
    file->CloseNT();
  else
    file = new CFileNoThrow;
  if (file->OpenNT(path, kModeRead | kShareDenyNone) != 1) {
    delete file;
    file = nullptr;
  }
  return path;
}

void SetZoomMapFile(const CString& name, int level) {
  if (level < 0 || level >= kMapFileLevels) return;
  // The tile thread reads these files under the tiles lock.
  CSingleLock lock(&gTilesLock, TRUE);
  for (int screen = 0; screen < kMapScreens; ++screen) {
    if (level == 3) PointMagnifiedRowsAt(screen, nullptr);
    gMapFilePaths[screen * kMapFileLevels + level] = OpenMapFile(gZoomMapFiles[screen][level], name);
    if (level == 3) PointMagnifiedRowsAt(screen, gZoomMapFiles[screen][3]);
  }
}

CString MapFileUnusable(const CString& name) {
  CFileNoThrow* file = nullptr;
  const CString path = OpenMapFile(file, name);
  if (path.IsEmpty()) return L"not found";
  if (file == nullptr) return path + L" cannot be opened";
  FileByteSource source(*file);
  MapFileHeader header;
  CString why = ReadMapFileHeader(source, header);
  delete file;
  if (!why.IsEmpty()) why = path + L": " + why;
  return why;
}

void FindMapFiles() {
  for (int level = 0; level < kMapFileLevels; ++level) {
    CString name;
    name.Format(L"pSorvane%d.map", level);
    SetZoomMapFile(name, level);
    WriteLogLine(L"I: ZL%d -> %s, %s\r\n", level, OrNotAvailable(gMapFilePaths[level]).GetString(),
                 OrNotAvailable(gMapFilePaths[kMapFileLevels + level]).GetString());
  }
  CString terrain;
  {
    CSingleLock lock(&gTilesLock, TRUE);
    terrain = OpenMapFile(pgTerrainMapFile, L"pSorvaneRA.map");
    bogTerrainMapOpen = pgTerrainMapFile != nullptr;
  }
  WriteLogLine(L"I: pSorvaneRA.map -> %s\r\n", OrNotAvailable(terrain).GetString());
}

void CloseMapFiles() {
  CSingleLock lock(&gTilesLock, TRUE);
  for (int screen = 0; screen < kMapScreens; ++screen) {
    PointMagnifiedRowsAt(screen, nullptr);
    for (int level = 0; level < kMapFileLevels; ++level) {
      delete gZoomMapFiles[screen][level];
      gZoomMapFiles[screen][level] = nullptr;
      gMapFilePaths[screen * kMapFileLevels + level].Empty();
    }
  }
  delete pgTerrainMapFile;
  pgTerrainMapFile = nullptr;
  bogTerrainMapOpen = FALSE;
}
