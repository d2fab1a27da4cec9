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
};

struct RichEditState : ControlState {
  RichDocument doc;
  LONG targetWidth = 0;  // EM_SETTARGETDEVICE: 0 window edge, 1 no wrap, else twips
  size_t firstLine = 0;
  std::map<std::tuple<int, bool, bool>, HFONT> fonts;
  ~RichEditState() override {
    for (auto& f : fonts) DeleteObject(f.second);
  }
  HFONT FontFor(const RichRun& r) {
    auto key = std::make_tuple(r.halfPoints, r.bold, r.italic);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    int pixels = std::max(1, (r.halfPoints * 2 + 1) / 3);  // half points at 96 dpi
    HFONT f = CreateFont(-pixels, 0, 0, 0, r.bold ? FW_BOLD : FW_NORMAL, r.italic, FALSE, FALSE, 0, 0, 0, 0, 0,
                         L"Tahoma");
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
    LaidLine line{0, {}};
    int x = 0;
    auto endLine = [&] {
      if (line.height == 0) {
        SelectObject(dc, s.FontFor(RichRun{}));
        line.height = HeightOf(dc);
      }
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
        if (x > 0 && x + WidthOf(dc, trimmed) > wrap) endLine();
        if (x == 0 && WidthOf(dc, trimmed) > wrap) {
          size_t fit = 1;
          while (fit < rest.size() && WidthOf(dc, rest.substr(0, fit + 1)) <= wrap) ++fit;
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
  SetTextColor(dc, IsWindowEnabled(h) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
  int y = kMargin;
  for (size_t i = s->firstLine; i < lines.size() && y < r.bottom; ++i) {
    const LaidLine& line = lines[i];
    for (const auto& piece : line.pieces) {
      SelectObject(dc, s->FontFor(*piece.style));
      // Pieces of different sizes share the line's baseline.
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      int top = y + line.height - tm.tmHeight;
      TextOut(dc, kMargin + piece.x, top, piece.text.c_str(), static_cast<int>(piece.text.size()));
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
