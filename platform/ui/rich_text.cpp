// RTF and plain-text reading and writing for the rich-edit control.
#include "ui/rich_text.h"

#include <cctype>
#include <cstdio>

#include "base/codepage.h"

namespace platform::ui {
namespace {

// Control words longer than this are no control words (the format caps them at 32).
constexpr size_t kMaxWordLength = 32;
// Parameters are signed 16-bit in the format; a few more digits are tolerated.
constexpr size_t kMaxParamDigits = 10;

using CharFormat = RichLook;

struct GroupState {
  CharFormat format;
  bool skip = false;  // inside a destination whose text is not shown
  int unicodeSkip = 1;  // \ucN: fallback characters after \uN
};

bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",
                                         "header",  "footer",   "headerl",    "headerr",  "footerl",
                                         "footerr", "object",   "generator",  "listtable", "listoverridetable"};
  for (const char* s : kSkipped)
    if (word == s) return true;
  return false;
}

class RtfReader {
 public:
  explicit RtfReader(std::string_view bytes) : in_(bytes) {}

  RtfReadResult Read() {
    RtfReadResult result;
    doc_.paragraphs.emplace_back();
    std::vector<GroupState> stack;
    GroupState state;
    int pendingSkip = 0;  // fallback characters still to drop after \uN
    while (pos_ < in_.size()) {
      char c = in_[pos_++];
      if (c == '{') {
        if (static_cast<int>(stack.size()) >= kMaxRtfDepth) return Fail(RtfError::TooDeep);
        stack.push_back(state);
        pendingSkip = 0;
        continue;
      }
      if (c == '}') {
        if (stack.empty()) return Fail(RtfError::BadControlWord);
        state = stack.back();
        stack.pop_back();
        pendingSkip = 0;
        if (stack.empty()) break;  // the document's own group ended; the rest is not RTF
        continue;
      }
      if (c == '\r' || c == '\n') continue;
      if (c != '\\') {
        if (stack.empty()) continue;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        if (!state.skip) Append(state.format, AnsiToWide(std::string_view(&in_[pos_ - 1], 1)));
        continue;
      }
      if (pos_ >= in_.size()) return Fail(RtfError::Truncated);
      char n = in_[pos_];
      if (!std::isalpha(static_cast<unsigned char>(n))) {
        ++pos_;
        if (!ControlSymbol(n, state, pendingSkip)) return Fail(truncatedSymbol_ ? RtfError::Truncated
                                                                                  : RtfError::BadControlWord);
        continue;
      }
      std::string word;
      while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
        word += in_[pos_++];
        if (word.size() > kMaxWordLength) return Fail(RtfError::BadControlWord);
      }
      bool hasParam = false;
      long param = 0;
      bool negative = false;
      if (pos_ < in_.size() && in_[pos_] == '-') {
        negative = true;
        ++pos_;
      }
      size_t digits = 0;
      while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
        if (++digits > kMaxParamDigits) return Fail(RtfError::BadControlWord);
        param = param * 10 + (in_[pos_++] - '0');
        hasParam = true;
      }
      if (negative && !hasParam) return Fail(RtfError::BadControlWord);
      if (negative) param = -param;
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
      ControlWord(word, hasParam, param, state, pendingSkip);
    }
    if (!stack.empty()) return Fail(RtfError::Truncated);
    // Writers end the last paragraph with \par too; that mark opens no paragraph of its own.
    if (doc_.paragraphs.size() > 1 && doc_.paragraphs.back().runs.empty()) doc_.paragraphs.pop_back();
    result.document = std::move(doc_);
    return result;
  }

 private:
  RtfReadResult Fail(RtfError e) {
    RtfReadResult r;
    r.error = e;
    return r;
  }

  void Append(const CharFormat& f, const std::wstring& text) {
    auto& runs = doc_.paragraphs.back().runs;
    if (runs.empty() || static_cast<const RichLook&>(runs.back()) != f) runs.push_back(RichRun{L"", f});
    runs.back().text += text;
  }

  bool ControlSymbol(char n, GroupState& state, int& pendingSkip) {
    truncatedSymbol_ = false;
    switch (n) {
      case '\\':
      case '{':
      case '}':
        if (!state.skip) Append(state.format, std::wstring(1, static_cast<wchar_t>(n)));
        return true;
      case '~':
        if (!state.skip) Append(state.format, L"\u00A0");
        return true;
      case '_':
        if (!state.skip) Append(state.format, L"-");
        return true;
      case '-':
        return true;
      case '*':
        state.skip = true;
        return true;
      case '\r':
      case '\n':  // a backslash before a line end is a paragraph end
        if (!state.skip) doc_.paragraphs.emplace_back();
        return true;
      case '\'': {
        if (pos_ + 2 > in_.size()) {
          truncatedSymbol_ = true;
          return false;
        }
        unsigned value = 0;
        for (int i = 0; i < 2; ++i) {
          int c = std::tolower(static_cast<unsigned char>(in_[pos_ + i]));
          if (!std::isxdigit(c)) return false;
          value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
        }
        pos_ += 2;
        if (pendingSkip > 0) {
          --pendingSkip;
          return true;
        }
        char byte = static_cast<char>(value);
        if (!state.skip) Append(state.format, AnsiToWide(std::string_view(&byte, 1)));
        return true;
      }
      default:
        return true;  // other symbols carry nothing shown here
    }
  }

  void ControlWord(const std::string& w, bool hasParam, long param, GroupState& state, int& pendingSkip) {
    CharFormat& f = state.format;
    if (w == "par") {
      if (!state.skip) {
        const int alignment = doc_.paragraphs.back().alignment;
        doc_.paragraphs.emplace_back();
        doc_.paragraphs.back().alignment = alignment;  // until \pard
      }
    } else if (w == "pard") {
      doc_.paragraphs.back().alignment = kAlignLeft;
    } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
      if (!state.skip)
        doc_.paragraphs.back().alignment = w == "qr" ? kAlignRight : w == "qc" ? kAlignCentre : w == "qj" ? kAlignJustify
                                                                                                     : kAlignLeft;
    } else if (w == "ul" || w == "ulnone") {
      f.underline = w == "ul" && (!hasParam || param != 0);
    } else if (w == "strike") {
      f.strike = !hasParam || param != 0;
    } else if (w == "protect") {
      f.protect = !hasParam || param != 0;
    } else if (w == "line") {
      if (!state.skip) Append(f, L"\v");
    } else if (w == "tab") {
      if (!state.skip) Append(f, L"\t");
    } else if (w == "b") {
      f.bold = !hasParam || param != 0;
    } else if (w == "i") {
      f.italic = !hasParam || param != 0;
    } else if (w == "fs") {
      if (hasParam && param > 0 && param <= 3276) f.halfPoints = static_cast<int>(param);
    } else if (w == "plain") {
      f = CharFormat{};
    } else if (w == "uc") {
      if (hasParam && param >= 0 && param <= 10) state.unicodeSkip = static_cast<int>(param);
    } else if (w == "u") {
      if (!hasParam) return;
      long code = param < 0 ? param + 65536 : param;
      if (!state.skip && code > 0 && code < 65536) Append(f, std::wstring(1, static_cast<wchar_t>(code)));
      pendingSkip = state.unicodeSkip;
    } else if (w == "emdash" || w == "endash") {
      if (!state.skip) Append(f, w == "emdash" ? L"\u2014" : L"\u2013");
    } else if (w == "lquote" || w == "rquote") {
      if (!state.skip) Append(f, w == "lquote" ? L"\u2018" : L"\u2019");
    } else if (w == "ldblquote" || w == "rdblquote") {
      if (!state.skip) Append(f, w == "ldblquote" ? L"\u201C" : L"\u201D");
    } else if (w == "bullet") {
      if (!state.skip) Append(f, L"\u2022");
    } else if (IsSkippedDestination(w)) {
      state.skip = true;
    }
    // Anything else (\rtf1, \ansi, \deff0, \f, \cf, \lang, \pard, unknown words): nothing
    // that this control shows.
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool truncatedSymbol_ = false;
  RichDocument doc_;
};

void AppendEscaped(std::string& out, wchar_t c) {
  if (c == L'\\' || c == L'{' || c == L'}') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c == L'\v') {
    out += "\\line ";
  } else if (c == L'\t') {
    out += "\\tab ";
  } else if (c >= 0x20 && c < 0x80) {
    out += static_cast<char>(c);
  } else {
    std::string ansi = WideToAnsi(std::wstring_view(&c, 1));
    char buf[16];
    if (ansi.size() == 1 && AnsiToWide(ansi) == std::wstring(1, c)) {
      std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(ansi[0]));
    } else {
      std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<short>(c)));
    }
    out += buf;
  }
}

}  // namespace

std::wstring RichDocument::PlainText() const {
  std::wstring out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p) out += L"\r\n";
    for (const auto& run : paragraphs[p].runs)
      for (wchar_t c : run.text) out += c == L'\v' ? std::wstring(L"\r\n") : std::wstring(1, c);
  }
  return out;
}

bool LooksLikeRtf(std::string_view bytes) {
  static const char kTag[] = "{\\rtf";
  if (bytes.size() < 5) return false;
  for (size_t i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(bytes[i])) != kTag[i]) return false;
  return true;
}

RtfReadResult ReadRtf(std::string_view bytes) { return RtfReader(bytes).Read(); }

RichDocument ReadPlainText(std::string_view bytes, bool utf16) {
  std::wstring text = utf16 ? DecodeUtf16Le(bytes.data(), bytes.size()) : AnsiToWide(bytes);
  RichDocument doc;
  doc.paragraphs.emplace_back();
  std::wstring current;
  auto flush = [&] {
    if (!current.empty()) doc.paragraphs.back().runs.push_back(RichRun{current});
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      flush();
      doc.paragraphs.emplace_back();
    } else {
      current += c;
    }
  }
  flush();
  return doc;
}

std::string WriteRtf(const RichDocument& doc) {
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\r\n\\fs20 ";
  CharFormat f;
  int alignment = kAlignLeft;
  for (const auto& paragraph : doc.paragraphs) {
    if (paragraph.alignment != alignment) {
      alignment = paragraph.alignment;
      out += alignment == kAlignRight ? "\\qr " : alignment == kAlignCentre ? "\\qc " : alignment == kAlignJustify ? "\\qj " : "\\ql ";
    }
    for (const auto& run : paragraph.runs) {
      if (run.bold != f.bold) out += run.bold ? "\\b " : "\\b0 ";
      if (run.italic != f.italic) out += run.italic ? "\\i " : "\\i0 ";
      if (run.underline != f.underline) out += run.underline ? "\\ul " : "\\ulnone ";
      if (run.strike != f.strike) out += run.strike ? "\\strike " : "\\strike0 ";
      if (run.protect != f.protect) out += run.protect ? "\\protect " : "\\protect0 ";
      if (run.halfPoints != f.halfPoints) out += "\\fs" + std::to_string(run.halfPoints) + " ";
      f = run;
      for (wchar_t c : run.text) AppendEscaped(out, c);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

std::string WritePlainText(const RichDocument& doc, bool utf16) {
  std::wstring text = doc.PlainText();
  return utf16 ? EncodeUtf16Le(text) : WideToAnsi(text);
}

}  // namespace platform::ui
