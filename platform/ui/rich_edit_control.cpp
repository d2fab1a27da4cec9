// The rich-edit control: a RichDocument laid out in lines of styled pieces, wrapped to the
// target width, scrolled by lines. It shows text only; nothing is typed into it.
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "base/codepage.h"
#include "ui/control_common.h"
#include "ui/rich_text.h"
#include "ui/richedit.h"

namespace platform::ui {
namespace {

constexpr int kMargin = 2;
constexpr int kTwipsPerPixel = 15;  // 96 pixels per inch

struct Piece {
  int x;
  std::wstring text;
  const RichRun* style;
};

struct LaidLine {
  int height;
  std::vector<Piece> pieces;
  int shift = 0;  // how far the line moves right for its paragraph's alignment
  bool bullet = false;  // the first line of a bulleted paragraph
};

struct RichEditState : ControlState {
  RichDocument doc;
  LONG targetWidth = 0;  // EM_SETTARGETDEVICE: 0 window edge, 1 no wrap, else twips
  size_t firstLine = 0;
  LONG selStart = 0, selEnd = 0;  // the selection, in characters (a paragraph's end is one)
  std::map<std::tuple<int, bool, bool, bool, bool, std::wstring>, HFONT> fonts;
  ~RichEditState() override {
    for (auto& f : fonts) DeleteObject(f.second);
  }
  HFONT FontFor(const RichRun& r) {
    const bool underline = r.underline || r.link;
    auto key = std::make_tuple(r.halfPoints, r.bold, r.italic, underline, r.strike, r.face);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    int pixels = std::max(1, (r.halfPoints * 2 + 1) / 3);  // half points at 96 dpi
    HFONT f = CreateFont(-pixels, 0, 0, 0, r.bold ? FW_BOLD : FW_NORMAL, r.italic, underline, r.strike, 0, 0, 0, 0, 0,
                         r.face.empty() ? L"Tahoma" : r.face.c_str());
    fonts.emplace(key, f);
    return f;
  }
};

RichEditState* St(HWND h) { return ControlOf<RichEditState>(h); }

int WidthOf(HDC dc, const std::wstring& s) {
  SIZE size{};
  GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
  return size.cx;
}

int HeightOf(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// The width lines wrap at, in pixels; a very large number when they do not wrap.
int WrapWidth(HWND h, const RichEditState& s) {
  if (s.targetWidth == 1) return 1 << 28;
  if (s.targetWidth > 1) return std::max(1, static_cast<int>(s.targetWidth / kTwipsPerPixel));
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, static_cast<int>(r.right) - 2 * kMargin);
}

// Words (with the blanks after them) and line breaks of one paragraph, in order.
std::vector<Piece> Words(const RichParagraph& p) {
  std::vector<Piece> words;
  for (const auto& run : p.runs) {
    std::wstring word;
    auto flush = [&] {
      if (!word.empty()) words.push_back(Piece{0, word, &run});
      word.clear();
    };
    for (size_t i = 0; i < run.text.size(); ++i) {
      wchar_t c = run.text[i];
      if (c == L'\v') {
        flush();
        words.push_back(Piece{0, L"\v", &run});
      } else {
        word += c == L'\t' ? L' ' : c;
        if (c == L' ' || c == L'\t') flush();
      }
    }
    flush();
  }
  return words;
}

std::vector<LaidLine> Layout(HWND h, RichEditState& s) {
  std::vector<LaidLine> lines;
  int wrap = WrapWidth(h, s);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, s.FontFor(RichRun{}));
  for (const auto& paragraph : s.doc.paragraphs) {
    // A bulleted paragraph's lines stand right of the bullet, by its hanging offset.
    const int indent = paragraph.bullet ? std::max(12, static_cast<int>(paragraph.offset / kTwipsPerPixel)) : 0;
    const int width = std::max(1, wrap - indent);
    bool first = true;
    LaidLine line{0, {}};
    int x = 0;
    auto endLine = [&] {
      if (line.height == 0) {
        SelectObject(dc, s.FontFor(RichRun{}));
        line.height = HeightOf(dc);
      }
      int used = 0;
      for (const auto& piece : line.pieces) {
        SelectObject(dc, s.FontFor(*piece.style));
        std::wstring shown = piece.text;
        while (!shown.empty() && shown.back() == L' ') shown.pop_back();
        used = std::max(used, piece.x + WidthOf(dc, shown));
      }
      const int room = width < (1 << 27) ? std::max(0, width - used) : 0;
      line.shift = indent + (paragraph.alignment == kAlignRight ? room : paragraph.alignment == kAlignCentre ? room / 2 : 0);
      line.bullet = paragraph.bullet && first;
      first = false;
      lines.push_back(std::move(line));
      line = LaidLine{0, {}};
      x = 0;
    };
    for (auto& word : Words(paragraph)) {
      SelectObject(dc, s.FontFor(*word.style));
      int height = HeightOf(dc);
      if (word.text == L"\v") {
        line.height = std::max(line.height, height);
        endLine();
        continue;
      }
      // A word wider than a whole line is cut where the line ends.
      std::wstring rest = word.text;
      while (!rest.empty()) {
        int w = WidthOf(dc, rest);
        std::wstring trimmed = rest;
        while (!trimmed.empty() && trimmed.back() == L' ') trimmed.pop_back();
        if (x > 0 && x + WidthOf(dc, trimmed) > width) endLine();
        if (x == 0 && WidthOf(dc, trimmed) > width) {
          size_t fit = 1;
          while (fit < rest.size() && WidthOf(dc, rest.substr(0, fit + 1)) <= width) ++fit;
          line.pieces.push_back(Piece{x, rest.substr(0, fit), word.style});
          line.height = std::max(line.height, height);
          rest.erase(0, fit);
          endLine();
          continue;
        }
        line.pieces.push_back(Piece{x, rest, word.style});
        line.height = std::max(line.height, height);
        x += w;
        rest.clear();
      }
    }
    endLine();
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return lines;
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH brush = PrepareColours(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &r, brush);
  auto* s = St(h);
  auto lines = Layout(h, *s);
  HGDIOBJ old = SelectObject(dc, s->FontFor(RichRun{}));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(h);
  const COLORREF text = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(dc, text);
  int y = kMargin;
  for (size_t i = s->firstLine; i < lines.size() && y < r.bottom; ++i) {
    const LaidLine& line = lines[i];
    if (line.bullet) {
      SelectObject(dc, s->FontFor(line.pieces.empty() ? RichRun{} : *line.pieces.front().style));
      SetTextColor(dc, text);
      TextOut(dc, kMargin + line.shift - 10, y, L"\u2022", 1);
    }
    for (const auto& piece : line.pieces) {
      SelectObject(dc, s->FontFor(*piece.style));
      // A link is blue unless it has a colour of its own.
      const COLORREF colour = !enabled                     ? text
                              : !piece.style->autoColour ? static_cast<COLORREF>(piece.style->colour)
                              : piece.style->link        ? RGB(0, 0, 255)
                                                         : text;
      SetTextColor(dc, colour);
      // Pieces of different sizes share the line's baseline.
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      int top = y + line.height - tm.tmHeight;
      TextOut(dc, kMargin + line.shift + piece.x, top, piece.text.c_str(), static_cast<int>(piece.text.size()));
    }
    y += line.height;
  }
  SelectObject(dc, old);
  EndPaint(h, &ps);
}

void SetDocument(HWND h, RichDocument doc) {
  auto* s = St(h);
  s->doc = std::move(doc);
  s->firstLine = 0;
  s->selStart = s->selEnd = 0;
  std::wstring plain = s->doc.PlainText();
  DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(plain.c_str()));
  InvalidateRect(h, nullptr, TRUE);
}

LRESULT StreamIn(HWND h, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  es->dwError = 0;
  if (format & SFF_SELECTION) {
    es->dwError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::string bytes;
  BYTE buffer[4096];
  for (;;) {
    LONG done = 0;
    DWORD err = es->pfnCallback(es->dwCookie, buffer, static_cast<LONG>(sizeof buffer), &done);
    if (err) {
      es->dwError = err;
      return 0;
    }
    if (done <= 0) break;
    done = std::min<LONG>(done, static_cast<LONG>(sizeof buffer));
    if (bytes.size() + static_cast<size_t>(done) > kMaxRichStreamBytes) {
      es->dwError = ERROR_INVALID_DATA;
      return 0;
    }
    bytes.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(done));
  }
  RichDocument doc;
  if ((format & SF_RTF) && LooksLikeRtf(bytes)) {
    RtfReadResult read = ReadRtf(bytes);
    if (read.error != RtfError::None) {
      es->dwError = ERROR_INVALID_DATA;
      return 0;
    }
    doc = std::move(read.document);
  } else {
    doc = ReadPlainText(bytes, (format & SF_UNICODE) != 0);
  }
  SetDocument(h, std::move(doc));
  return static_cast<LRESULT>(St(h)->doc.PlainText().size());
}

LRESULT StreamOut(HWND h, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  es->dwError = 0;
  auto* s = St(h);
  std::string bytes = (format & SF_RTF) ? WriteRtf(s->doc) : WritePlainText(s->doc, (format & SF_UNICODE) != 0);
  size_t pos = 0;
  while (pos < bytes.size()) {
    LONG piece = static_cast<LONG>(std::min<size_t>(bytes.size() - pos, 4096));
    LONG done = 0;
    std::string chunk = bytes.substr(pos, static_cast<size_t>(piece));
    DWORD err = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(chunk.data()), piece, &done);
    if (err) {
      es->dwError = err;
      break;
    }
    if (done <= 0) break;  // the sink takes nothing more
    pos += static_cast<size_t>(std::min(done, piece));
  }
  return static_cast<LRESULT>(pos);
}

// ---- the selection and its formats

LONG TextLength(const RichDocument& doc) {
  LONG n = doc.paragraphs.empty() ? 0 : static_cast<LONG>(doc.paragraphs.size()) - 1;
  for (const auto& p : doc.paragraphs)
    for (const auto& r : p.runs) n += static_cast<LONG>(r.text.size());
  return n;
}

// Splits the run that `at` falls inside, so that a run starts there.
void SplitAt(RichDocument& doc, LONG at) {
  LONG pos = 0;
  for (auto& p : doc.paragraphs) {
    for (size_t i = 0; i < p.runs.size(); ++i) {
      const LONG length = static_cast<LONG>(p.runs[i].text.size());
      if (at > pos && at < pos + length) {
        RichRun tail(p.runs[i].text.substr(static_cast<size_t>(at - pos)), static_cast<const RichLook&>(p.runs[i]));
        p.runs[i].text.resize(static_cast<size_t>(at - pos));
        p.runs.insert(p.runs.begin() + static_cast<long>(i) + 1, std::move(tail));
        return;
      }
      pos += length;
    }
    ++pos;  // the paragraph's end
  }
}

// Calls `fn` for every run with characters in [start, end); with an empty selection, for
// the run of the character before the caret (the first run at the start).
template <class Fn>
void ForSelectedRuns(RichDocument& doc, LONG start, LONG end, Fn fn) {
  LONG pos = 0;
  RichRun* before = nullptr;
  for (auto& p : doc.paragraphs) {
    for (auto& r : p.runs) {
      const LONG length = static_cast<LONG>(r.text.size());
      if (length == 0) continue;
      if (start == end) {
        if (pos < start || !before) before = &r;
      } else if (pos < end && pos + length > start) {
        fn(r);
      }
      pos += length;
    }
    ++pos;
  }
  if (start == end && before) fn(*before);
}

// Calls `fn` for every paragraph the selection touches.
template <class Fn>
void ForSelectedParagraphs(RichDocument& doc, LONG start, LONG end, Fn fn) {
  LONG pos = 0;
  for (auto& p : doc.paragraphs) {
    LONG length = 0;
    for (const auto& r : p.runs) length += static_cast<LONG>(r.text.size());
    if (pos <= std::max(end - 1, start) && pos + length >= start) fn(p);
    pos += length + 1;
  }
}

void SetSelection(HWND h, LONG start, LONG end) {
  auto* s = St(h);
  const LONG length = TextLength(s->doc);
  if (start == 0 && end == -1) end = length;
  if (end < 0) end = length;
  start = std::clamp<LONG>(start < 0 ? length : start, 0, length);
  end = std::clamp<LONG>(end, 0, length);
  s->selStart = std::min(start, end);
  s->selEnd = std::max(start, end);
}

DWORD EffectsOf(const RichLook& look) {
  return (look.bold ? CFE_BOLD : 0) | (look.italic ? CFE_ITALIC : 0) | (look.underline ? CFE_UNDERLINE : 0) |
         (look.strike ? CFE_STRIKEOUT : 0) | (look.protect ? CFE_PROTECTED : 0) | (look.link ? CFE_LINK : 0) |
         (look.autoColour ? CFE_AUTOCOLOR : 0);
}

constexpr DWORD kEffectMasks = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;

LRESULT GetCharFormat(HWND h, WPARAM which, CHARFORMAT2* cf) {
  if (!cf) return 0;
  auto* s = St(h);
  std::vector<RichLook> looks;
  if (which & SCF_SELECTION) ForSelectedRuns(s->doc, s->selStart, s->selEnd, [&](RichRun& r) { looks.push_back(r); });
  if (looks.empty()) looks.push_back(RichLook{});
  const RichLook& first = looks.front();
  DWORD mask = kEffectMasks | CFM_SIZE | CFM_FACE | CFM_COLOR;
  const DWORD effects = EffectsOf(first);
  for (const RichLook& l : looks) {
    const DWORD differ = EffectsOf(l) ^ effects;
    mask &= ~(differ & kEffectMasks);
    if (l.halfPoints != first.halfPoints) mask &= ~CFM_SIZE;
    if (l.face != first.face) mask &= ~CFM_FACE;
    if (l.autoColour != first.autoColour || (!l.autoColour && l.colour != first.colour)) mask &= ~CFM_COLOR;
  }
  cf->dwMask = mask;
  cf->dwEffects = effects;
  cf->yHeight = first.halfPoints * 10;
  cf->crTextColor = first.autoColour ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(first.colour);
  const std::wstring face = (mask & CFM_FACE) ? (first.face.empty() ? std::wstring(L"Tahoma") : first.face) : L"";
  const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.c_str(), n, cf->szFaceName);
  cf->szFaceName[n] = 0;
  return static_cast<LRESULT>(mask);
}

void Apply(RichLook& look, const CHARFORMAT2& cf) {
  const struct {
    DWORD bit;
    bool RichLook::*field;
  } kEffects[] = {{CFM_BOLD, &RichLook::bold},         {CFM_ITALIC, &RichLook::italic},
                  {CFM_UNDERLINE, &RichLook::underline}, {CFM_STRIKEOUT, &RichLook::strike},
                  {CFM_PROTECTED, &RichLook::protect},   {CFM_LINK, &RichLook::link}};
  for (const auto& e : kEffects)
    if (cf.dwMask & e.bit) look.*e.field = (cf.dwEffects & e.bit) != 0;  // each CFE_ equals its CFM_
  if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) look.halfPoints = std::max<int>(1, static_cast<int>(cf.yHeight / 10));
  if (cf.dwMask & CFM_FACE) look.face.assign(cf.szFaceName, ::wcsnlen(cf.szFaceName, LF_FACESIZE));
  if (cf.dwMask & CFM_COLOR) {
    look.autoColour = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
    look.colour = cf.crTextColor;
  }
}

LRESULT SetCharFormat(HWND h, WPARAM which, const CHARFORMAT2* cf) {
  if (!cf) return FALSE;
  auto* s = St(h);
  if (!(which & SCF_SELECTION)) {
    for (auto& p : s->doc.paragraphs)
      for (auto& r : p.runs) Apply(r, *cf);
  } else {
    SplitAt(s->doc, s->selStart);
    SplitAt(s->doc, s->selEnd);
    ForSelectedRuns(s->doc, s->selStart, s->selEnd, [&](RichRun& r) { Apply(r, *cf); });
  }
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT GetParaFormat(HWND h, PARAFORMAT2* pf) {
  if (!pf) return 0;
  auto* s = St(h);
  std::vector<const RichParagraph*> touched;
  ForSelectedParagraphs(s->doc, s->selStart, s->selEnd, [&](RichParagraph& p) { touched.push_back(&p); });
  RichParagraph none;
  if (touched.empty()) touched.push_back(&none);
  DWORD mask = PFM_ALIGNMENT | PFM_NUMBERING | PFM_OFFSET;
  for (const RichParagraph* p : touched) {
    if (p->alignment != touched.front()->alignment) mask &= ~PFM_ALIGNMENT;
    if (p->bullet != touched.front()->bullet) mask &= ~PFM_NUMBERING;
    if (p->offset != touched.front()->offset) mask &= ~PFM_OFFSET;
  }
  pf->dwMask = mask;
  pf->wAlignment = static_cast<WORD>(touched.front()->alignment);
  pf->wNumbering = touched.front()->bullet ? PFN_BULLET : 0;
  pf->dxOffset = touched.front()->offset;
  return static_cast<LRESULT>(mask);
}

LRESULT SetParaFormat(HWND h, const PARAFORMAT2* pf) {
  if (!pf) return FALSE;
  auto* s = St(h);
  ForSelectedParagraphs(s->doc, s->selStart, s->selEnd, [&](RichParagraph& p) {
    if ((pf->dwMask & PFM_ALIGNMENT) && pf->wAlignment >= PFA_LEFT && pf->wAlignment <= PFA_JUSTIFY)
      p.alignment = pf->wAlignment;
    if (pf->dwMask & PFM_NUMBERING) p.bullet = pf->wNumbering == PFN_BULLET;
    if (pf->dwMask & PFM_OFFSET) p.offset = pf->dxOffset;
  });
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

void ScrollLines(HWND h, long delta) {
  auto* s = St(h);
  long count = static_cast<long>(Layout(h, *s).size());
  long first = std::clamp(static_cast<long>(s->firstLine) + delta, 0L, std::max(0L, count - 1));
  if (static_cast<size_t>(first) != s->firstLine) {
    s->firstLine = static_cast<size_t>(first);
    InvalidateRect(h, nullptr, TRUE);
  }
}

LRESULT RichEditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      St(h)->doc.paragraphs.emplace_back();
      return 0;
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      std::wstring text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : L"";
      SetDocument(h, ReadPlainText(platform::EncodeUtf16Le(text), true));
      return TRUE;
    }
    case EM_STREAMIN:
      return StreamIn(h, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
      return StreamOut(h, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETTARGETDEVICE:
      St(h)->targetWidth = static_cast<LONG>(lParam);
      St(h)->firstLine = 0;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(h);
      SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      return TRUE;
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(Layout(h, *St(h)).size());
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(St(h)->firstLine);
    case EM_LINESCROLL:
      ScrollLines(h, static_cast<long>(lParam));
      return TRUE;
    case EM_EXLIMITTEXT:
      return 0;
    case EM_EXSETSEL:
      if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam)) SetSelection(h, range->cpMin, range->cpMax);
      return St(h)->selEnd;
    case EM_SETSEL:
      SetSelection(h, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return 0;
    case EM_EXGETSEL:
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = CHARRANGE{St(h)->selStart, St(h)->selEnd};
      return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(St(h)->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(St(h)->selEnd);
      return MAKELONG(St(h)->selStart, St(h)->selEnd);
    case EM_GETCHARFORMAT:
      return GetCharFormat(h, wParam, reinterpret_cast<CHARFORMAT2*>(lParam));
    case EM_SETCHARFORMAT:
      return SetCharFormat(h, wParam, reinterpret_cast<const CHARFORMAT2*>(lParam));
    case EM_GETPARAFORMAT:
      return GetParaFormat(h, reinterpret_cast<PARAFORMAT2*>(lParam));
    case EM_SETPARAFORMAT:
      return SetParaFormat(h, reinterpret_cast<const PARAFORMAT2*>(lParam));
    case WM_KEYDOWN: {
      RECT r;
      GetClientRect(h, &r);
      long page = std::max(1L, static_cast<long>(r.bottom) / std::max(1, LineHeightOf(h)) - 1);
      switch (wParam) {
        case VK_UP: ScrollLines(h, -1); return 0;
        case VK_DOWN: ScrollLines(h, 1); return 0;
        case VK_PRIOR: ScrollLines(h, -page); return 0;
        case VK_NEXT: ScrollLines(h, page); return 0;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      return 0;  // read-only: typing changes nothing
    case WM_LBUTTONDOWN:
      SetFocus(h);
      return 0;
    default:
      break;
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace

void RegisterRichEditClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (LPCTSTR name : {RICHEDIT_CLASS, RICHEDIT_CLASS10}) {
      WNDCLASS wc{};
      wc.lpfnWndProc = &RichEditProc;
      wc.lpszClassName = name;
      RegisterClass(&wc);
    }
  });
}

}  // namespace platform::ui
