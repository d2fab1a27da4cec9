#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"

#include <cstring>
#include <new>

#include "Desktop/src/tools/DebugLog.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "mfc/file.h"
#include "ui/message_box.h"
#include "base/codepage.h"

namespace {

bool IsDatabaseType(int type) {
  return type == kFioTypeTpFile1 || type == kFioTypeTpFile8 || type == kFioTypeTpFile64 ||
         type == kFioTypeTpFile512;
}

}  // namespace

CFileDriverState*& FileDriverState() {
  static CFileDriverState* state = nullptr;
  return state;
}

int LXDriverInfo(const LXDriverTexts& texts, CFioDriverInfo* info) {
  std::memset(info, 0, sizeof *info);
  FioCopyText(info->version, sizeof info->version, texts.version);
  FioCopyText(info->deviceName, sizeof info->deviceName, texts.deviceName);
  FioCopyText(info->maker, sizeof info->maker, "Keltrom Computer GmbH");
  info->flag84 = 1;
  info->typeMask = kFioTypeTpFile1 | kFioTypeTpFile8 | kFioTypeTpFile64 | kFioTypeTpFile512 | kFioTypeFlight;
  info->maxTurnpoints = CLXFileImage::kTpSlots;
  info->maxRoutes = CLXFileImage::kRouteSlots;
  info->maxRoutePoints = 10;
  info->limit104 = -1;
  info->limit120 = -1;
  info->flag128 = 1;
  info->tpNameLength = CLXFileImage::kNameLength;
  info->routeNameLength = CLXFileImage::kRouteNameSize;
  info->flag140 = 1;
  info->flag141 = 1;
  return kFioOk;
}

int LXIsFileOfMyType(const LXDriverTexts& texts, CFile* file, int type) {
  if (IsDatabaseType(type)) return file->GetLength() == CLXFileImage::kDA4Size ? kFioOk : kFioNo;
  if (type == kFioTypeFlight) {
    if (texts.flightFileLength == 0) return kFioOk;
    return file->GetLength() == static_cast<ULONGLONG>(texts.flightFileLength) ? kFioOk : kFioNo;
  }
  return kFioNo;
}

int LXGetExtensions(const LXDriverTexts& texts, int type, char* buffer, unsigned size) {
  if (size > 0) std::memset(buffer, 0, size);
  const char* ext = IsDatabaseType(type) ? "da4" : type == kFioTypeFlight ? texts.flightExtension : nullptr;
  if (!ext) return kFioNo;
  if (size > 0) FioCopyText(buffer, size, ext);
  return kFioOk;
}

int FioTranslateFilename(const char* name, char* buffer, int size) {
  if (size <= 0) return kFioOk;
  FioCopyText(buffer, static_cast<size_t>(size), name ? name : "");
  return kFioOk;
}

void LXInitDriver() {
  CFileDriverState* fresh = new (std::nothrow) CFileDriverState;
  delete FileDriverState();
  FileDriverState() = fresh;
}

void LXExitDriver() {
  delete FileDriverState();
  FileDriverState() = nullptr;
}

int LXReadObject(CFile* file, CTpObject* tp, CRteObject* route) {
  CFileDriverState* s = FileDriverState();
  if (!s) return kFioNo;
  if (s->tpCounter == 0) {
    try {
      s->image.ReadDA4(*file);
    } catch (const FIO_Error&) {
      // A file of the wrong size has no slots to go on with: the pass ends here, so a host
      // that carries on after the error hears -1 next.
      s->tpCounter = CLXFileImage::kTpSlots;
      s->routeCounter = CLXFileImage::kRouteSlots;
      throw;
    }
  }
  if (s->tpCounter < CLXFileImage::kTpSlots) {
    const int slot = s->tpCounter++;
    return s->image.DecodeTP(slot, *tp) ? kFioOk : kFioEmptySlot;
  }
  if (s->routeCounter < CLXFileImage::kRouteSlots) {
    const int slot = s->routeCounter++;
    return s->image.DecodeRoute(slot, *route) ? kFioRoute : kFioEmptySlot;
  }
  return kFioNo;
}

std::string LXDroppedWarning(int droppedTps, int droppedRoutes) {
  std::string text = "The file holds at most 600 turnpoints and 100 routes; not written:";
  if (droppedTps > 0) text += ' ' + std::to_string(droppedTps) + " turnpoint(s)";
  if (droppedTps > 0 && droppedRoutes > 0) text += " and";
  if (droppedRoutes > 0) text += ' ' + std::to_string(droppedRoutes) + " route(s)";
  return text + ".";
}

int LXWriteHeader(CFile* file, CFioHeader* header) {
  CFileDriverState* s = FileDriverState();
  if (!s) return kFioNo;
  if (header->kind == kFioHeaderBegin) {
    s->tpCounter = s->routeCounter = 0;
    s->droppedTps = s->droppedRoutes = 0;
    s->image.Clear();
  } else if (header->kind == kFioHeaderEnd) {
    s->image.WriteDA4(*file);
    if (s->droppedTps > 0 || s->droppedRoutes > 0) {
      // The host still hears success (the file is good as far as it goes); the user learns
      // what it lacks.
      const std::string text = LXDroppedWarning(s->droppedTps, s->droppedRoutes);
      DLOG_ERROR("%s", text.c_str());
      MessageBox(nullptr, platform::AnsiToWide(text).c_str(), platform::AnsiToWide(LoadResString(IDS_APPTITLE)).c_str(),
                 MB_OK | MB_ICONWARNING);
    }
  }
  return kFioOk;
}

int LXWriteTP(CFile*, CTpObject* tp) {
  CFileDriverState* s = FileDriverState();
  if (!s) return kFioNo;
  if (s->tpCounter >= CLXFileImage::kTpSlots) {
    ++s->droppedTps;
    return kFioOk;
  }
  s->image.EncodeTP(s->tpCounter++, *tp);
  return kFioOk;
}

int LXWriteRoute(CFile*, CRteObject* route) {
  CFileDriverState* s = FileDriverState();
  if (!s) return kFioNo;
  if (s->routeCounter >= CLXFileImage::kRouteSlots) {
    ++s->droppedRoutes;
    return kFioOk;
  }
  s->image.EncodeRoute(s->routeCounter++, *route);
  return kFioOk;
}

int LXFlightToIgc(CFile* flight, CStdioFile* igc) {
  CFileDriverState* s = FileDriverState();
  if (!s) return kFioNo;
  if (flight->GetPosition() == 0) {
    s->flightPassOver = true;
    s->image.ReadLO4(*flight);
    s->flightPassOver = false;
    if (!s->image.FirstFlight()) return kFioNo;
  }
  // The file's memory could not be read: nothing of it is left to convert.
  if (s->flightPassOver) return kFioNo;
  LXFlightSummary summary;
  return s->image.FlightToIGC(*igc, summary, false);
}
