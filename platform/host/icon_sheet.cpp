#include "host/icon_sheet.h"

#include "gdi/surface.h"
#include "image/png_writer.h"

namespace platform::host {

bool WriteIconSheet(HICON icon, const std::filesystem::path& file) {
  ui::IconPixels pixels;
  if (!ui::GetIconPixels(icon, pixels)) return false;
  HICON grey = ui::CreateGreyedIcon(icon);
  const int w = pixels.width, h = pixels.height, gap = 8;
  const int width = 6 * w + 5 * gap, band = 2 * h + 2 * gap;
  HBITMAP sheet = gdi::CreateDib24(width, 2 * band);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, sheet);
  RECT light{0, 0, width, band}, dark{0, band, width, 2 * band};
  FillRect(dc, &light, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  FillRect(dc, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int row = 0; row < 2; ++row) {
    const int top = row * band + gap;
    DrawIcon(dc, gap, top + h / 2, icon);
    DrawIcon(dc, 2 * gap + w, top + h / 2, grey);
    DrawIconEx(dc, 3 * gap + 2 * w, top, icon, 2 * w, 2 * h, 0, nullptr, DI_NORMAL);
    DrawIconEx(dc, 4 * gap + 4 * w, top, grey, 2 * w, 2 * h, 0, nullptr, DI_NORMAL);
  }
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  const bool written = WritePngFile(gdi::PixelsOf(sheet), file.c_str());
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(sheet);
  DestroyIcon(grey);
  return written;
}

}  // namespace platform::host
