#include "Tessaro/src/wizard/ImageButton.h"

#include <algorithm>

#include "Tessaro/src/LanguageManager.h"
#include "host/sound.h"
#include "ui/dialog.h"
#include "ui/icons.h"
#include "ui/resources.h"
#include "ui/shell_execute.h"

namespace {

constexpr size_t kMaxUrlBytes = 260;

// The bitmap's size; false for no bitmap.
bool SizeOfBitmap(HBITMAP bitmap, int& width, int& height) {
  BITMAP bm{};
  if (!bitmap || !::GetObject(bitmap, sizeof bm, &bm)) return false;
  width = bm.bmWidth;
  height = bm.bmHeight;
  return width > 0 && height > 0;
}

BYTE Luminance(COLORREF c) {
  return static_cast<BYTE>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

}  // namespace

CImageButton::CImageButton() { SetDefaultColors(false); }

CImageButton::~CImageButton() {
  FreeImages();
  if (background_) ::DeleteObject(background_);
  if (menu_) ::DestroyMenu(menu_);
  if (tooltip_) {
    if (tooltip_->m_hWnd) tooltip_->DestroyWindow();
    delete tooltip_;
  }
}

void CImageButton::PreSubclassWindow() {
  // The button's own type decides the default and check-box behaviour; from now on it is
  // drawn here.
  const DWORD type = GetStyle() & BS_TYPEMASK;
  default_ = type == BS_DEFPUSHBUTTON;
  checkBox_ = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CImageButton::Redraw(bool redraw) {
  if (redraw && m_hWnd) Invalidate();
}

// ---- images

void CImageButton::FreeImages() {
  for (Image& image : images_) {
    if (image.bitmap) ::DeleteObject(image.bitmap);
    if (image.mask) ::DeleteObject(image.mask);
    if (image.icon) ::DestroyIcon(image.icon);
    if (image.greyed) ::DestroyIcon(image.greyed);
    image = Image{};
  }
}

int CImageButton::MakeImage(Image& image, HBITMAP bitmap, COLORREF transparent) {
  if (!SizeOfBitmap(bitmap, image.width, image.height)) return kCannotLoad;
  image.bitmap = bitmap;
  image.mask = ::CreateBitmap(image.width, image.height, 1, 1, nullptr);
  if (!image.mask) return kNoMask;
  HDC source = ::CreateCompatibleDC(nullptr);
  HDC mask = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = ::SelectObject(source, bitmap);
  HGDIOBJ oldMask = ::SelectObject(mask, image.mask);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool clear = (::GetPixel(source, x, y) & 0xFFFFFF) == (transparent & 0xFFFFFF);
      ::SetPixel(mask, x, y, clear ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  ::SelectObject(source, oldSource);
  ::SelectObject(mask, oldMask);
  ::DeleteDC(source);
  ::DeleteDC(mask);
  return kOk;
}

int CImageButton::SetBitmaps(HBITMAP normal, COLORREF transparent, HBITMAP second, COLORREF secondTransparent) {
  FreeImages();
  int result = normal ? MakeImage(images_[0], normal, transparent) : kOk;
  if (result == kOk && second) result = MakeImage(images_[1], second, secondTransparent);
  if (result != kOk) {
    // The bitmaps were handed over: a failed setting must not leak them.
    if (second && images_[1].bitmap != second) ::DeleteObject(second);
    if (normal && images_[0].bitmap != normal) ::DeleteObject(normal);
    FreeImages();
  }
  Redraw(true);
  return result;
}

int CImageButton::SetBitmaps(UINT normalId, COLORREF transparent, UINT secondId, COLORREF secondTransparent) {
  HBITMAP normal = normalId ? ::LoadBitmap(nullptr, MAKEINTRESOURCE(normalId)) : nullptr;
  HBITMAP second = secondId ? ::LoadBitmap(nullptr, MAKEINTRESOURCE(secondId)) : nullptr;
  if ((normalId && !normal) || (secondId && !second)) {
    if (normal) ::DeleteObject(normal);
    if (second) ::DeleteObject(second);
    FreeImages();
    Redraw(true);
    return kCannotLoad;
  }
  return SetBitmaps(normal, transparent, second, secondTransparent);
}

int CImageButton::MakeIconImage(Image& image, HICON icon) {
  if (!icon) return kCannotLoad;
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) {
    ::DestroyIcon(icon);
    return kCannotLoad;
  }
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  image.icon = icon;
  image.width = static_cast<int>(info.xHotspot * 2);
  image.height = static_cast<int>(info.yHotspot * 2);
  return kOk;
}

int CImageButton::SetIcons(HICON normal, HICON second, bool greyCopy) {
  FreeImages();
  int result = normal ? MakeIconImage(images_[0], ::CopyIcon(normal)) : kOk;
  if (result == kOk && normal && greyCopy)
    result = MakeIconImage(images_[1], platform::ui::CreateGreyedIcon(normal));
  else if (result == kOk && second)
    result = MakeIconImage(images_[1], ::CopyIcon(second));
  if (result != kOk) FreeImages();
  Redraw(true);
  return result;
}

int CImageButton::SetIcons(UINT normalId, int secondId) {
  auto load = [](int id) {
    return static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  };
  HICON normal = normalId ? load(static_cast<int>(normalId)) : nullptr;
  HICON second = secondId > 0 ? load(secondId) : nullptr;
  int result = kOk;
  if ((normalId && !normal) || (secondId > 0 && !second)) {
    FreeImages();
    Redraw(true);
    result = kCannotLoad;
  } else {
    result = SetIcons(normal, second, secondId == kGreyCopy);
  }
  if (normal) ::DestroyIcon(normal);
  if (second) ::DestroyIcon(second);
  return result;
}

int CImageButton::SizeToContent() {
  if (!HasImage() || !m_hWnd) return kOk;
  marginX_ = marginY_ = 0;
  int width = images_[0].width, height = images_[0].height;
  if (images_[1].Present()) {
    width = std::max(width, images_[1].width);
    height = std::max(height, images_[1].height);
  }
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return kOk;
}

// ---- settings

int CImageButton::SetFlat(bool flat, bool redraw) {
  flat_ = flat;
  Redraw(redraw);
  return kOk;
}

int CImageButton::DrawBorder(bool enable, bool redraw) {
  drawBorder_ = enable;
  Redraw(redraw);
  return kOk;
}

int CImageButton::DrawFlatFocus(bool enable, bool redraw) {
  flatFocus_ = enable;
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetAlwaysTrack(bool always) {
  alwaysTrack_ = always;
  return kOk;
}

int CImageButton::SetAlign(int alignment, bool redraw) {
  if (alignment < kImageLeft || alignment > kImageOver) return kBadAlignment;
  alignment_ = alignment;
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetPressedStyle(int style, bool redraw) {
  if (style != kPressDiagonal && style != kPressDown) return kBadPressStyle;
  pressStyle_ = style;
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetImageMargins(int horizontal, int vertical, bool redraw) {
  marginX_ = horizontal;
  marginY_ = vertical;
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetGreyDisabledImage(bool grey, bool redraw) {
  greyDisabled_ = grey;
  Redraw(redraw);
  return kOk;
}

void CImageButton::SetCheck(int checked, bool redraw) {
  if (!checkBox_) return;
  checked_ = checked != 0;
  Redraw(redraw);
}

int CImageButton::SetColor(int index, COLORREF colour, bool redraw) {
  if (index < 0 || index >= kColourCount) return kBadColourIndex;
  colours_[index] = colour;
  Redraw(redraw);
  return kOk;
}

int CImageButton::GetColor(int index, COLORREF* colour) const {
  if (index < 0 || index >= kColourCount) return kBadColourIndex;
  if (colour) *colour = colours_[index];
  return kOk;
}

int CImageButton::OffsetColor(int index, int shade, bool redraw) {
  if (index < 0 || index >= kColourCount) return kBadColourIndex;
  if (shade < -255 || shade > 255) return kBadValue;
  const COLORREF c = colours_[index];
  colours_[index] = RGB(Clamp(GetRValue(c) + shade), Clamp(GetGValue(c) + shade), Clamp(GetBValue(c) + shade));
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetDefaultColors(bool redraw) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  for (int i = 0; i < kColourCount; i += 2) {
    colours_[i] = face;
    colours_[i + 1] = text;
  }
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetBtnCursor(UINT cursorId) {
  cursor_ = nullptr;
  if (cursorId == 0) return kOk;
  cursor_ = ::LoadCursor(nullptr, MAKEINTRESOURCE(cursorId));
  return cursor_ ? kOk : kCannotLoad;
}

void CImageButton::SetTooltipText(LPCTSTR text, bool activate) {
  if (!text || !m_hWnd) return;
  if (!tooltip_) {
    tooltip_ = new CToolTipCtrl;
    tooltip_->Create(this);
    tooltip_->SetMaxTipWidth(400);
  }
  // One tool covering the whole button.
  if (tooltip_->GetToolCount() == 0) {
    RECT whole;
    GetClientRect(&whole);
    tooltip_->AddTool(this, text, &whole, 1);
  } else {
    tooltip_->UpdateTipText(text, this, 1);
  }
  tooltip_->Activate(activate);
}

void CImageButton::SetTooltipText(UINT stringId, bool activate) {
  const std::wstring text = InstallerText(stringId);
  if (!text.empty()) SetTooltipText(text.c_str(), activate);
}

void CImageButton::ActivateTooltip(bool active) {
  if (tooltip_) tooltip_->Activate(active);
}

int CImageButton::DrawTransparent(bool redraw) {
  transparent_ = true;
  if (background_) {
    ::DeleteObject(background_);
    background_ = nullptr;
  }
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetBk(CDC* dc) {
  if (!transparent_ || !dc || !dc->m_hDC) return kBadValue;
  TakeBackground(dc->m_hDC);
  return kOk;
}

void CImageButton::TakeBackground(HDC parentDc) {
  RECT r;
  GetClientRect(&r);
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  ::ScreenToClient(::GetParent(m_hWnd), &origin);
  if (background_) ::DeleteObject(background_);
  background_ = ::CreateCompatibleBitmap(parentDc, r.right, r.bottom);
  HDC mem = ::CreateCompatibleDC(parentDc);
  HGDIOBJ old = ::SelectObject(mem, background_);
  ::BitBlt(mem, 0, 0, r.right, r.bottom, parentDc, origin.x, origin.y, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

int CImageButton::SetURL(LPCTSTR url) {
  url_ = url ? url : L"";
  // The address is kept in at most 260 bytes.
  if (url_.size() >= kMaxUrlBytes) url_.resize(kMaxUrlBytes - 1);
  return kOk;
}

int CImageButton::SetMenu(UINT menuId, HWND owner, bool redraw) {
  if (menu_) ::DestroyMenu(menu_);
  menu_ = nullptr;
  menuOwner_ = nullptr;
  if (menuId) {
    menu_ = ::LoadMenu(nullptr, MAKEINTRESOURCE(menuId));
    if (!menu_) return kCannotLoad;
    menuOwner_ = owner;
  }
  Redraw(redraw);
  return kOk;
}

int CImageButton::SetMenuCallback(HWND window, UINT message, LPARAM value) {
  callbackWindow_ = window;
  callbackMessage_ = message;
  callbackValue_ = value;
  return kOk;
}

int CImageButton::SetSound(LPCTSTR sound, HMODULE, bool onClick, bool async) {
  Sound& slot = onClick ? clickSound_ : hoverSound_;
  slot.name = sound ? sound : L"";
  slot.async = async;
  return kOk;
}

void CImageButton::PlaySoundOf(const Sound& sound) const {
  if (!sound.name.empty())
    ::PlaySound(sound.name.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | (sound.async ? SND_ASYNC : SND_SYNC));
}

// ---- hover and click

void CImageButton::OnPointerMove(WPARAM flags) {
  if (!flat_) return;
  if ((flags & MK_LBUTTON) && !hovered_) return;
  POINT at{};
  ::GetCursorPos(&at);
  const bool over = ::WindowFromPoint(at) == m_hWnd && (alwaysTrack_ || ::GetActiveWindow() != nullptr);
  if (!over) {
    CancelHover();
    return;
  }
  if (hovered_) return;
  hovered_ = true;
  Invalidate();
  PlaySoundOf(hoverSound_);
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
}

void CImageButton::CancelHover() {
  if (!flat_ || !hovered_) return;
  hovered_ = false;
  Invalidate();
}

BOOL CImageButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) OnClicked();
  return FALSE;  // the parent hears of the click too
}

void CImageButton::OnClicked() {
  SetFocus();
  PlaySoundOf(clickSound_);
  if (checkBox_) {
    checked_ = !checked_;
    Invalidate();
    return;
  }
  if (menu_) {
    menuOpen_ = true;
    Invalidate();
    UpdateWindow();
    if (callbackWindow_) ::SendMessage(callbackWindow_, callbackMessage_, reinterpret_cast<WPARAM>(menu_), callbackValue_);
    RECT r;
    GetWindowRect(&r);
    HMENU popup = ::GetSubMenu(menu_, 0);
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenu(popup ? popup : menu_, TPM_LEFTALIGN | TPM_RETURNCMD, r.left, r.bottom, 0, m_hWnd, nullptr));
    menuOpen_ = false;
    Invalidate();
    UpdateWindow();
    if (command && menuOwner_) ::PostMessage(menuOwner_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return;
  }
  if (!url_.empty()) ::ShellExecute(nullptr, L"open", url_.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (tooltip_ && tooltip_->m_hWnd &&
      ((message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK) || message == WM_MOUSELEAVE)) {
    MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
    tooltip_->RelayEvent(&msg);
  }
  switch (message) {
    case WM_MOUSEMOVE: {
      const LRESULT result = CButton::WindowProc(message, wParam, lParam);
      OnPointerMove(wParam);
      return result;
    }
    case WM_MOUSELEAVE:
    case WM_CANCELMODE:
    case WM_KILLFOCUS: {
      const LRESULT result = message == WM_MOUSELEAVE ? 0 : CButton::WindowProc(message, wParam, lParam);
      CancelHover();
      return result;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) CancelHover();
      return CButton::WindowProc(message, wParam, lParam);
    case WM_ENABLE:
      if (!wParam) {
        CancelHover();
        // A disabled button cannot keep the focus: it moves on to the next tab stop.
        if (::GetFocus() == m_hWnd) {
          HWND parent = ::GetParent(m_hWnd);
          HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
          ::SetFocus(next && next != m_hWnd ? next : parent);
        }
      }
      Invalidate();
      return CButton::WindowProc(message, wParam, lParam);
    case WM_SETCURSOR:
      if (cursor_) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_SYSCOLORCHANGE:
      SetDefaultColors(true);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
      // The dialog manager marks the default button; the drawing type stays owner-drawn.
      default_ = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      return CButton::WindowProc(message, (wParam & ~BS_TYPEMASK) | BS_OWNERDRAW, lParam);
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case BM_GETCHECK:
      return GetCheck();
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// ---- drawing

void CImageButton::DrawImage(HDC dc, Image& image, int x, int y, bool grey) const {
  if (image.icon) {
    if (grey && !image.greyed) image.greyed = platform::ui::CreateGreyedIcon(image.icon);
    ::DrawIconEx(dc, x, y, grey && image.greyed ? image.greyed : image.icon, image.width, image.height, 0, nullptr,
                 DI_NORMAL);
    return;
  }
  HDC source = ::CreateCompatibleDC(dc);
  HDC mask = ::CreateCompatibleDC(dc);
  HGDIOBJ oldSource = ::SelectObject(source, image.bitmap);
  HGDIOBJ oldMask = ::SelectObject(mask, image.mask);
  for (int py = 0; py < image.height; ++py)
    for (int px = 0; px < image.width; ++px) {
      if ((::GetPixel(mask, px, py) & 0xFFFFFF) != 0) continue;  // transparent
      COLORREF c = ::GetPixel(source, px, py);
      if (grey) {
        // Greyed: the luminance, lifted towards the button face so that it reads as off.
        const BYTE v = static_cast<BYTE>(128 + Luminance(c) / 2);
        c = RGB(v, v, v);
      }
      ::SetPixel(dc, x + px, y + py, c);
    }
  ::SelectObject(source, oldSource);
  ::SelectObject(mask, oldMask);
  ::DeleteDC(source);
  ::DeleteDC(mask);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  HDC dc = dis->hDC;
  const bool pressed = checkBox_ ? ((dis->itemState & ODS_SELECTED) != 0 || checked_)
                                 : ((dis->itemState & ODS_SELECTED) != 0 || menuOpen_);
  const bool focused = (dis->itemState & ODS_FOCUS) != 0;
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  RECT item = dis->rcItem;

  if (!flat_ && (focused || default_)) {
    ::FrameRect(dc, &item, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&item, -1, -1);
  }

  // Background.
  const int state = hovered_ || pressed ? 0 : focused ? 4 : 2;
  if (transparent_) {
    if (!background_) {
      HWND parent = ::GetParent(m_hWnd);
      HDC parentDc = ::GetDC(parent);
      TakeBackground(parentDc);
      ::ReleaseDC(parent, parentDc);
    }
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, background_);
    ::BitBlt(dc, item.left, item.top, item.right - item.left, item.bottom - item.top, mem, item.left, item.top,
             SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  } else {
    HBRUSH brush = ::CreateSolidBrush(colours_[state]);
    ::FillRect(dc, &item, brush);
    ::DeleteObject(brush);
  }

  // Border.
  if (pressed) {
    if (!flat_) {
      HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
      ::FrameRect(dc, &item, shadow);
      ::DeleteObject(shadow);
    } else if (drawBorder_) {
      ::DrawEdge(dc, &item, BDR_SUNKENOUTER, BF_RECT);
    }
  } else if (!flat_) {
    ::DrawEdge(dc, &item, EDGE_RAISED, BF_RECT);
  } else if (hovered_ && drawBorder_) {
    ::DrawEdge(dc, &item, BDR_RAISEDINNER, BF_RECT);
  }

  // Image and text places.
  wchar_t buffer[512] = {};
  ::GetWindowText(m_hWnd, buffer, 511);
  const std::wstring text = buffer;
  const int offsetX = pressed ? (pressStyle_ == kPressDiagonal ? 1 : 0) : 0;
  const int offsetY = pressed ? (pressStyle_ == kPressDiagonal ? 1 : 2) : 0;
  RECT textRect = item;
  Image& image = !hovered_ && !pressed && images_[1].Present() ? images_[1] : images_[0];
  if (image.Present()) {
    const int width = item.right - item.left, height = item.bottom - item.top;
    int x = item.left + (width - image.width) / 2;
    int y = item.top + (height - image.height) / 2;
    if (!text.empty()) {
      switch (alignment_) {
        case kImageLeft:
          x = item.left + marginX_;
          textRect.left = x + image.width;
          break;
        case kImageRight:
          x = item.right - marginX_ - image.width;
          textRect.right = x;
          break;
        case kImageAbove:
          y = item.top + marginY_;
          textRect.top = y + image.height;
          break;
        default:
          break;  // the text lies over the image
      }
    }
    // A disabled icon is always greyed; a bitmap while the setting asks for it.
    DrawImage(dc, image, x + offsetX, y + offsetY, disabled && (image.icon || greyDisabled_));
  }

  if (!text.empty()) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = ::SelectObject(dc, font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::GetTextColor(dc);
    // Word-wrapped, centred as a block in the space the image left.
    RECT measured = textRect;
    ::DrawText(dc, text.c_str(), -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    const int blockHeight = measured.bottom - measured.top;
    textRect.top += (textRect.bottom - textRect.top - blockHeight) / 2;
    ::OffsetRect(&textRect, offsetX, offsetY);
    if (disabled) {
      RECT raised = textRect;
      ::OffsetRect(&raised, 1, 1);
      ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
      ::DrawText(dc, text.c_str(), -1, &raised, DT_WORDBREAK | DT_CENTER);
      ::SetTextColor(dc, ::GetSysColor(COLOR_3DSHADOW));
    } else {
      ::SetTextColor(dc, colours_[state + 1]);
    }
    ::DrawText(dc, text.c_str(), -1, &textRect, DT_WORDBREAK | DT_CENTER);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
  }

  if (focused && (!flat_ || flatFocus_)) {
    RECT focus = dis->rcItem;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}
