// The DA4 side shared by the Feniko, Larivex and TR8800 file drivers: the module-wide driver
// state, the reading pass (600 turnpoint slots, then 100 route slots), the writing pass
// (header kind 3, turnpoints, routes, header kind 4), the answers that need no state, and the
// LO4 flight pass of the TR8800 driver.
#pragma once

#include <string>

#include "Sorvane/src/FileIO/LXFileImage.h"
#include "Sorvane/src/FileIO/drivers/common/FioContract.h"

class CFileDriverState {
 public:
  virtual ~CFileDriverState() = default;
  CLXFileImage image;
  int tpCounter = 0;     // DA4 turnpoint slots returned or written in this pass
  int routeCounter = 0;  // the same for the route slots
  int droppedTps = 0;    // turnpoints past the file's 600 slots in this writing pass
  int droppedRoutes = 0;
  bool flightPassOver = false;  // the last LO4 file could not be read: its pass yields no flight
};

// The module's state; null before FIO_InitDriver and after FIO_ExitDriver.
CFileDriverState*& FileDriverState();

struct LXDriverTexts {
  const char* version;
  const char* deviceName;
  const char* flightExtension;  // without dot
  long flightFileLength;        // 0: every file is a flight file
};

int LXDriverInfo(const LXDriverTexts& texts, CFioDriverInfo* info);
int LXIsFileOfMyType(const LXDriverTexts& texts, CFile* file, int type);
int LXGetExtensions(const LXDriverTexts& texts, int type, char* buffer, unsigned size);
int FioTranslateFilename(const char* name, char* buffer, int size);
void LXInitDriver();
void LXExitDriver();
int LXReadObject(CFile* file, CTpObject* tp, CRteObject* route);
int LXWriteHeader(CFile* file, CFioHeader* header);
int LXWriteTP(CFile* file, CTpObject* tp);
int LXWriteRoute(CFile* file, CRteObject* route);
// The next flight of an LO4 flight file as IGC text without security lines: the memory is read
// when the file still stands at its start; 1 for a flight written, -1 when none is left. A
// file whose memory cannot be read throws once and then yields -1, the image unchanged.
int LXFlightToIgc(CFile* flight, CStdioFile* igc);

// The warning shown when a written file could not take every turnpoint or route.
std::string LXDroppedWarning(int droppedTps, int droppedRoutes);
