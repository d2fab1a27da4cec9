// Text output, measurement and the DrawText layout.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/gdi_api.h"
#include "gdi/text_render.h"

using namespace platform::gdi;

BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  return RenderText(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (count > 0 && !text)) return FALSE;
  return RenderText(dc, x, y, options, rect, text, static_cast<int>(count), dx);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  *size = MeasureText(dc, text, count);
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32(hdc, text, count, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  FontFace& face = FaceOf(dc);
  std::vector<const Glyph*> glyphs;
  face.Lookup(text, count, glyphs);
  int sum = 0, fits = 0;
  for (int i = 0; i < count; ++i) {
    sum += glyphs[static_cast<size_t>(i)]->advance;
    if (dx) dx[i] = sum;
    if (sum <= maxExtent) fits = i + 1;
  }
  if (fit) *fit = fits;
  *size = SIZE{sum, face.Metrics().tmHeight};
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = FaceOf(dc).Metrics();
  return TRUE;
}

int GetTextFace(HDC hdc, int count, LPWSTR name) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !dc->font) return 0;
  const wchar_t* face = dc->font->lf.lfFaceName;
  const int len = static_cast<int>(wcsnlen(face, LF_FACESIZE));
  if (!name) return len + 1;
  if (count <= 0) return 0;
  const int n = std::min(len, count - 1);
  std::wmemcpy(name, face, static_cast<size_t>(n));
  name[n] = 0;
  return n;
}

namespace {

// One laid-out line of DrawText: its characters and the index of the character that an
// '&' marked (-1 for none).
struct TextLine {
  std::wstring text;
  int mnemonic = -1;
};

class Layout {
 public:
  Layout(DeviceContext* dc, UINT format) : dc_(dc), format_(format), face_(FaceOf(dc)) {
    tab_ = 8 * std::max<LONG>(1, face_.Metrics().tmAveCharWidth);
  }

  // Width of a line, with tabs moved to the next tab stop when expanding them.
  int Width(const std::wstring& s) const {
    if (!(format_ & DT_EXPANDTABS) || s.find(L'\t') == std::wstring::npos)
      return face_.Advance(s.data(), static_cast<int>(s.size()));
    int pos = 0;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == L'\t') {
        pos += face_.Advance(s.data() + start, static_cast<int>(i - start));
        if (i < s.size()) pos = (pos / tab_ + 1) * tab_;
        start = i + 1;
      }
    }
    return pos;
  }

  // Draws a line at (x, y), tab-separated pieces at their tab stops.
  void Draw(const std::wstring& s, int x, int y, UINT options, const RECT* clip) const {
    if (!(format_ & DT_EXPANDTABS)) {
      RenderText(dc_, x, y, options, clip, s.data(), static_cast<int>(s.size()), nullptr);
      return;
    }
    int pos = 0;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == L'\t') {
        const int n = static_cast<int>(i - start);
        RenderText(dc_, x + pos, y, options, clip, s.data() + start, n, nullptr);
        pos += face_.Advance(s.data() + start, n);
        if (i < s.size()) pos = (pos / tab_ + 1) * tab_;
        start = i + 1;
      }
    }
  }

  FontFace& Face() const { return face_; }

 private:
  DeviceContext* dc_;
  UINT format_;
  FontFace& face_;
  int tab_;
};

// Removes the '&' marks ("&&" stands for one '&'), remembering the marked character.
TextLine StripPrefix(const std::wstring& s, bool prefixes) {
  TextLine line;
  if (!prefixes) {
    line.text = s;
    return line;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != L'&') line.mnemonic = static_cast<int>(line.text.size());
    } else if (s[i] == L'&') {
      continue;  // a lone trailing '&' shows nothing
    }
    line.text.push_back(s[i]);
  }
  return line;
}

// Breaks a paragraph into lines no wider than `width` at blanks. A word wider than the
// line stands alone on its line and is clipped.
void WrapParagraph(const Layout& layout, const TextLine& para, int width, std::vector<TextLine>& out) {
  const std::wstring& s = para.text;
  size_t lineStart = 0;
  size_t i = 0;
  while (true) {
    // The next word with its trailing blanks: [i, wordEnd) then blanks up to next.
    size_t wordEnd = i;
    while (wordEnd < s.size() && s[wordEnd] != L' ') ++wordEnd;
    size_t next = wordEnd;
    while (next < s.size() && s[next] == L' ') ++next;
    const bool fits = layout.Width(s.substr(lineStart, wordEnd - lineStart)) <= width;
    if (!fits && i > lineStart) {
      // Break before this word; the blanks before it are dropped.
      size_t end = i;
      while (end > lineStart && s[end - 1] == L' ') --end;
      TextLine line;
      line.text = s.substr(lineStart, end - lineStart);
      if (para.mnemonic >= static_cast<int>(lineStart) && para.mnemonic < static_cast<int>(end))
        line.mnemonic = para.mnemonic - static_cast<int>(lineStart);
      out.push_back(line);
      lineStart = i;
      continue;
    }
    if (next >= s.size()) break;
    i = next;
  }
  size_t end = s.size();
  while (end > lineStart && s[end - 1] == L' ') --end;
  TextLine line;
  line.text = s.substr(lineStart, end - lineStart);
  if (para.mnemonic >= static_cast<int>(lineStart) && para.mnemonic < static_cast<int>(end))
    line.mnemonic = para.mnemonic - static_cast<int>(lineStart);
  out.push_back(line);
}

}  // namespace

int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect || (count != 0 && !text)) return 0;
  if (count < 0) count = static_cast<int>(std::wcslen(text));
  // Measuring alone (DT_CALCRECT) draws nothing, so the screen need not be held for it.
  const DrawingCall call((format & DT_CALCRECT) ? nullptr : dc);
  const std::wstring all(text, text + count);
  const Layout layout(dc, format);
  const TEXTMETRIC& tm = layout.Face().Metrics();
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool prefixes = !(format & DT_NOPREFIX);
  const int boxWidth = rect->right - rect->left;

  std::vector<TextLine> lines;
  if (single) {
    std::wstring flat;
    for (wchar_t c : all)
      if (c != L'\r' && c != L'\n') flat.push_back(c);
    lines.push_back(StripPrefix(flat, prefixes));
  } else {
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i < all.size() && all[i] != L'\r' && all[i] != L'\n') continue;
      const TextLine para = StripPrefix(all.substr(start, i - start), prefixes);
      if (format & DT_WORDBREAK) WrapParagraph(layout, para, boxWidth, lines);
      else lines.push_back(para);
      if (i + 1 < all.size() && all[i] == L'\r' && all[i + 1] == L'\n') ++i;
      start = i + 1;
      if (i + 1 >= all.size()) break;  // a final line end starts no further line
    }
  }

  std::vector<int> widths;
  int widest = 0;
  for (const TextLine& l : lines) {
    widths.push_back(layout.Width(l.text));
    widest = std::max(widest, widths.back());
  }
  const int total = lineHeight * static_cast<int>(lines.size());

  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;

  const UINT savedAlign = dc->textAlign;
  dc->textAlign = TA_LEFT | TA_TOP;
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  const UINT options = clip ? ETO_CLIPPED : 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const TextLine& l = lines[k];
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - widths[k]) / 2;
    else if (format & DT_RIGHT) x = rect->right - widths[k];
    layout.Draw(l.text, x, y, options, clip);
    if (l.mnemonic >= 0) {
      const int ux = x + layout.Width(l.text.substr(0, static_cast<size_t>(l.mnemonic)));
      const int uw = layout.Face().Advance(l.text.data() + l.mnemonic, 1);
      RECT u{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
      if (clip) u = IntersectRects(u, *clip);
      if (!EmptyRect(u)) FillLogicalRect(dc, u, dc->textColour);
    }
    y += lineHeight;
  }
  dc->textAlign = savedAlign;
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
  return total;
}
