#include "pocket/dialogs/key_picture.h"

#include <algorithm>
#include <cstdlib>

#include "pocket/core/global_tools.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/picture_loader.h"
#include "pocket/dialogs/picture_resources.h"
#include "pocket/dialogs/wrap_button_text.h"

KeyCallout gKeyCallouts[kKeyCallouts] = {
    {61, 165, 0, 1, 61, 25, -1, -1, 0, 0, 194},  {85, 171, 1, 1, 85, 65, -1, -1, 0, 0, 38},
    {110, 165, 0, 1, 110, 25, -1, -1, 0, 0, 195}, {70, 182, 1, 1, 30, 100, -1, -1, 0, 0, 37},
    {85, 182, 1, 1, 85, 100, -1, -1, 0, 1, 13},   {100, 182, 1, 1, 140, 100, -1, -1, 0, 0, 39},
    {48, 169, 0, 1, 30, 60, -1, -1, 0, 0, 193},   {85, 193, 1, 1, 85, 135, -1, -1, 0, 2, 40},
    {123, 169, 0, 1, 141, 60, -1, -1, 0, 0, 196},
};

KeyCallout gCornerCallouts[kCornerCallouts] = {
    {41, 35, 1, 1, 41, 65, -1, -1, 0, 0, 0},
    {127, 35, 1, 1, 127, 65, -1, -1, 0, 0, 0},
    {41, 151, 1, 0, 41, 181, -1, -1, 0, 0, 0},
    {129, 151, 1, 0, 129, 181, -1, -1, 0, 0, 0},
};

namespace {

constexpr COLORREF kSelectedYellow = 0x00FFFF;
// Five middle dots: a key without an entry.
constexpr wchar_t kEmptyTitle[] = L"\u00B7\u00B7\u00B7\u00B7\u00B7";

KeyCallout* TableOf(int row, int& count) {
  if (row == kCornerRow) {
    count = kCornerCallouts;
    return gCornerCallouts;
  }
  count = kKeyCallouts;
  return gKeyCallouts;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

}  // namespace

bool IsKeyPictureRow(int row) { return row == 1 || row == 3 || row == 5 || row == kCornerRow; }

bool IsNavigationKeySkipped(int row, int cell) { return (row == 3 || row == 5) && cell % 2 == 1 && cell <= 7; }

RECT CalloutBox(const KeyCallout& c) {
  switch (c.placement) {
    case 0: return RECT{c.boxX - c.halfWidth, c.boxY - c.halfHeight, c.boxX + c.halfWidth, c.boxY + c.halfHeight};
    case 1: return RECT{c.boxX - 2 * c.halfWidth, c.boxY - c.halfHeight, c.boxX, c.boxY + c.halfHeight};
    case 2: return RECT{c.boxX, c.boxY - c.halfHeight, c.boxX + 2 * c.halfWidth, c.boxY + c.halfHeight};
    default: return RECT{c.anchorX - 5, c.anchorY - 5, c.anchorX + 5, c.anchorY + 5};
  }
}

CKeyPicture::~CKeyPicture() { DeleteDibSurface(m_picture); }

bool CKeyPicture::Place(const RECT& area) {
  if (m_loadedName != kPictureKeys || m_picture.hBitmap == nullptr) {
    CString error;
    if (!LoadPictureResource(kPictureKeys, m_picture, error)) return false;
    m_loadedName = kPictureKeys;
  }
  m_area = area;
  const int width = m_picture.bmi.bmiHeader.biWidth, height = m_picture.bmi.bmiHeader.biHeight;
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  // Across: centred, the middle part when too wide. Down: at the bottom, the lower part
  // when too high.
  m_source = POINT{std::max(0, (width - areaWidth) / 2), std::max(0, height - areaHeight)};
  m_size = SIZE{std::min(width, areaWidth), std::min(height, areaHeight)};
  m_destination = POINT{area.left + std::max(0, (areaWidth - width) / 2), area.bottom - m_size.cy};
  m_origin = POINT{m_destination.x - m_source.x, m_destination.y - m_source.y};
  return true;
}

void CKeyPicture::Draw(CDC& dc, int row, int selected) {
  if (!IsKeyPictureRow(row) || m_picture.hBitmap == nullptr) return;
  dc.BitBlt(m_destination.x, m_destination.y, m_size.cx, m_size.cy, &m_picture.dc, m_source.x, m_source.y, SRCCOPY);
  int count = 0;
  TableOf(row, count);
  for (int cell = 0; cell < count; ++cell)
    if (cell != selected && !IsNavigationKeySkipped(row, cell)) DrawCallout(dc, row, cell, false);
  if (selected >= 0 && selected < count && !IsNavigationKeySkipped(row, selected)) DrawCallout(dc, row, selected, true);
}

void CKeyPicture::DrawCallout(CDC& dc, int row, int cell, bool selected) {
  int count = 0;
  KeyCallout& c = TableOf(row, count)[cell];
  const int entry = gActionSlots[row][cell].action;
  const CString title = entry >= 0 && entry < kMenuEntries ? gMainMenu[entry].title : CString();
  const CString text = title.IsEmpty() ? CString(kEmptyTitle) : title;
  const int ax = c.anchorX + m_origin.x, ay = c.anchorY + m_origin.y;

  CPen* oldPen = dc.SelectObject(selected ? &gPenYellow2 : &gPenWhite2);
  const HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(HOLLOW_BRUSH));
  if (c.shape == 0)
    dc.Ellipse(ax - 5, ay - 5, ax + 5, ay + 5);
  else
    dc.Rectangle(ax - 5, ay - 5, ax + 5, ay + 5);

  dc.SelectObject(selected ? &gBrushYellow : &gBrushWhite);
  CFont* oldFont = gMenuFonts[1].GetSafeHandle() != nullptr ? dc.SelectObject(&gMenuFonts[1]) : nullptr;
  CString lines[kButtonLines];
  int lineHeight = 0;
  const SIZE block = WrapButtonText(text, dc.GetSafeHdc(), row == kCornerRow ? 80 : 60, lines, lineHeight);
  c.halfWidth = block.cx / 2;
  c.halfHeight = block.cy / 2;
  RECT box = CalloutBox(c);
  OffsetRect(&box, m_origin.x, m_origin.y);
  dc.Rectangle(box.left, box.top, box.right, box.bottom);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  int y = box.top;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    dc.TextOut(box.left, y, line);
    y += lineHeight;
  }

  const bool above = box.top < ay - 5;
  const int boxCentre = (box.left + box.right) / 2;
  switch (c.leader) {
    case 0:
      if (above) {
        dc.MoveTo(boxCentre, box.bottom);
        dc.LineTo(ax, ay - 5);
      } else {
        dc.MoveTo(ax, ay + 5);
        dc.LineTo(boxCentre, box.top);
      }
      break;
    case 1:
    case 2: {
      // An elbow beside the marker: 3 pixels out on the left, 2 on the right.
      const int side = c.leader == 1 ? ax - 5 - 3 : ax + 5 + 2;
      const int edge = c.leader == 1 ? ax - 5 : ax + 5;
      if (above) {
        dc.MoveTo(side, box.bottom);
        dc.LineTo(side, ay);
        dc.LineTo(edge, ay);
      } else {
        dc.MoveTo(edge, ay);
        dc.LineTo(side, ay);
        dc.LineTo(side, box.top);
      }
      break;
    }
    default:
      break;
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  if (oldBrush != nullptr) dc.SelectObject(oldBrush);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
}

int CKeyPicture::HitTest(int row, POINT point) const {
  if (!IsKeyPictureRow(row)) return -1;
  int count = 0;
  const KeyCallout* table = TableOf(row, count);
  const int x = point.x - m_origin.x, y = point.y - m_origin.y;
  for (int cell = 0; cell < count; ++cell) {
    const KeyCallout& c = table[cell];
    bool hit = std::abs(x - c.anchorX) <= 5 && std::abs(y - c.anchorY) <= 5;
    if (!hit && c.halfWidth >= 0 && c.halfHeight >= 0) hit = Inside(CalloutBox(c), x, y);
    if (!hit) continue;
    return IsNavigationKeySkipped(row, cell) ? -1 : cell;
  }
  return -1;
}
