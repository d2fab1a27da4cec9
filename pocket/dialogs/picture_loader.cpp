#include "pocket/dialogs/picture_loader.h"

#include <vector>

#include "image/cximage.h"
#include "pocket/core/image_decode_lock.h"
#include "pocket/core/log_file.h"
#include "pocket/core/mem_file.h"
#include "pocket/dialogs/picture_resources.h"
#include "pocket/map/tile_decode.h"

namespace {

bool Fail(CString& error, const CString& text) {
  error = text;
  WriteLogLine(L"E: %s\r\n", (LPCTSTR)text);
  return false;
}

}  // namespace

bool LoadPictureResource(const wchar_t* name, DibSurface& picture, CString& error) {
  if (picture.hBitmap != nullptr) DeleteDibSurface(picture);
  CString text;
  CMemFileNoThrow file;
  const int size = file.AttachResource(kPictureResourceId, name);
  if (size <= 0) {
    text.Format(L"Unable to open file %s.", name);
    return Fail(error, text);
  }
  std::vector<BYTE> bytes(static_cast<size_t>(size));
  if (file.ReadNT(bytes.data(), static_cast<UINT>(size)) != size) {
    text.Format(L"Unable to open file %s.", name);
    return Fail(error, text);
  }
  // The decoder and its surface are shared with the map tiles: hold the lock from the
  // decoding until the picture is copied out.
  CSingleLock lock(&gImageDecodeLock, TRUE);
  if (!img4Tile.Decode(bytes.data(), static_cast<DWORD>(size), CXIMAGE_FORMAT_JPG)) {
    if (img4Tile.GetErrorCode() == CxImageError::TooBig)
      text.Format(L"JPG file %s is too big (%d, %d). Limits are (%d, %d)", name, int(img4Tile.GetWidth()),
                  int(img4Tile.GetHeight()), int(CxImage::kDefaultMaxWidth), int(CxImage::kDefaultMaxHeight));
    else
      text.Format(L"JPG decoding for file %s failed.", name);
    return Fail(error, text);
  }
  if (!img4Tile.IsValid()) {
    text.Format(L"Invalid JPG file %s.", name);
    return Fail(error, text);
  }
  const int width = static_cast<int>(img4Tile.GetWidth()), height = static_cast<int>(img4Tile.GetHeight());
  if (!CreateDibSurface(picture, width, height) || !CopyImageToDib(img4Tile, picture, 0, 0)) {
    DeleteDibSurface(picture);
    text.Format(L"Invalid JPG file %s.", name);
    return Fail(error, text);
  }
  error.Empty();
  return true;
}
