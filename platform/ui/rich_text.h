// The content of a rich-edit control, and its two stream formats: RTF (the subset that a
// licence text uses: paragraphs, line breaks, bold, italic, font size, character escapes)
// and plain text in the system code page.
//
// RTF as read here (all else is skipped as the format asks of readers):
//   {  }            group: character formatting is saved at { and restored at }
//   \ul \ulnone \strike \protect (and their 0 forms)   underline, strike-out, protected
//   \ql \qr \qc \qj  the paragraph's alignment (\pard: left again)
//   \par            ends a paragraph          \line   line break inside the paragraph
//   \b \b0 \i \i0   bold / italic on, off     \fsN    font size in half points
//   \plain          formatting back to default   \pard  (paragraph defaults; no effect here)
//   \tab \~ \- \_   tab, hard space, soft hyphen (dropped), hard hyphen
//   \'hh            one byte in the system code page   \uN (then \ucN fallback chars)
//   \\ \{ \}        the literal characters
//   {\* ...} and the destinations fonttbl, colortbl, stylesheet, info, pict, header,
//   footer: skipped whole.
// Unknown control words are ignored with their parameter. A stream whose groups are not
// closed at its end, that nests groups deeper than kMaxRtfDepth, or that holds a malformed
// control word (a word or parameter too long to be one) is refused: nothing is loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

inline constexpr int kMaxRtfDepth = 100;
inline constexpr int kDefaultHalfPoints = 20;  // 10 pt

// How a run of characters looks; runs of one look are merged.
struct RichLook {
  bool bold = false;
  bool italic = false;
  int halfPoints = kDefaultHalfPoints;
  bool underline = false;
  bool strike = false;
  bool protect = false;
  bool link = false;
  std::wstring face{};     // empty: the control's font
  bool autoColour = true;  // the window text colour; else `colour`
  unsigned long colour = 0;
  bool operator==(const RichLook&) const = default;
};

struct RichRun : RichLook {
  RichRun() = default;
  RichRun(std::wstring t, bool b, bool i, int hp) : RichLook{b, i, hp}, text(std::move(t)) {}
  RichRun(std::wstring t, const RichLook& look) : RichLook(look), text(std::move(t)) {}
  explicit RichRun(std::wstring t) : text(std::move(t)) {}
  std::wstring text;  // '\v' stands for a line break
};

// Paragraph alignments as the control reports them (PFA_ values).
enum RichAlign { kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3, kAlignJustify = 4 };

struct RichParagraph {
  std::vector<RichRun> runs;
  int alignment = kAlignLeft;
  bool bullet = false;
  long offset = 0;  // hanging indent of the lines after the first, twips
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;  // never empty once loaded
  // The characters, paragraphs joined by CR LF and line breaks written as CR LF too.
  std::wstring PlainText() const;
};

enum class RtfError { None, Truncated, TooDeep, BadControlWord };

struct RtfReadResult {
  RtfError error = RtfError::None;
  RichDocument document;
};

// True when the bytes begin with "{\rtf" (compared without regard to case).
bool LooksLikeRtf(std::string_view bytes);
RtfReadResult ReadRtf(std::string_view bytes);
// Plain text in the system code page (or UTF-16LE when `utf16`); CR LF, LF or CR end a
// paragraph, a vertical tab is a line break.
RichDocument ReadPlainText(std::string_view bytes, bool utf16);
std::string WriteRtf(const RichDocument& doc);
// CR LF between paragraphs; system code page or UTF-16LE.
std::string WritePlainText(const RichDocument& doc, bool utf16);

}  // namespace platform::ui
