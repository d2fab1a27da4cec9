// The rich-edit control and its RTF subset: what a licence text needs, read back and
// written out, and streams it must refuse without touching what it shows.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/rich_text.h"
#include "ui/richedit.h"

namespace {

using platform::host::HeadlessHost;
using platform::ui::ReadRtf;
using platform::ui::RtfError;

// A stream source over bytes, handing them out in pieces of at most `chunk`.
struct Source {
  std::string bytes;
  size_t pos = 0;
  LONG chunk = 7;
  DWORD failWith = 0;
};

DWORD ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done) {
  auto* s = reinterpret_cast<Source*>(cookie);
  if (s->failWith) return s->failWith;
  LONG n = static_cast<LONG>(std::min<size_t>(s->bytes.size() - s->pos, static_cast<size_t>(std::min(cb, s->chunk))));
  std::copy_n(s->bytes.data() + s->pos, n, buffer);
  s->pos += static_cast<size_t>(n);
  *done = n;
  return 0;
}

DWORD WriteSink(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

class RichEdit : public ::testing::Test {
 protected:
  HWND Make(int w = 200, int h = 120) {
    return CreateWindow(RICHEDIT_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, w, h, parent, nullptr,
                        nullptr, nullptr);
  }
  LRESULT In(HWND e, WPARAM format, Source& src, EDITSTREAM& es) {
    es = EDITSTREAM{reinterpret_cast<DWORD_PTR>(&src), 12345, &ReadSource};
    return SendMessage(e, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
  }
  std::string Out(HWND e, WPARAM format) {
    std::string out;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, &WriteSink};
    SendMessage(e, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
    EXPECT_EQ(es.dwError, 0u);
    return out;
  }
  std::wstring Text(HWND h) {
    wchar_t buf[512];
    GetWindowText(h, buf, 512);
    return buf;
  }
  HeadlessHost host;
  RecordingWindows windows;
  HWND parent = windows.Top(0, 0, 240, 320);
};

TEST(RichText, ReadsParagraphsLineBreaksBoldItalicSizeAndEscapes) {
  auto r = ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n"
      "{\\*\\generator Writer 1.0;}\\pard\\fs28\\b Lizenzvertrag\\b0\\par\r\n"
      "\\fs20 Bitte {\\i genau} lesen:\\line zweite Zeile \\'e4\\u8364?\\{x\\}\\par}");
  ASSERT_EQ(r.error, RtfError::None);
  const auto& d = r.document;
  ASSERT_EQ(d.paragraphs.size(), 2u);
  ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].runs[0].text, L"Lizenzvertrag");
  EXPECT_TRUE(d.paragraphs[0].runs[0].bold);
  EXPECT_EQ(d.paragraphs[0].runs[0].halfPoints, 28);
  const auto& runs = d.paragraphs[1].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, L"Bitte ");
  EXPECT_FALSE(runs[0].italic);
  EXPECT_EQ(runs[1].text, L"genau");
  EXPECT_TRUE(runs[1].italic);
  EXPECT_EQ(runs[2].text, L" lesen:\vzweite Zeile \u00e4\u20ac{x}");
  EXPECT_FALSE(runs[2].italic) << "the group's end restores the formatting";
  EXPECT_EQ(d.PlainText(), L"Lizenzvertrag\r\nBitte genau lesen:\r\nzweite Zeile \u00e4\u20ac{x}");
}

TEST(RichText, UnknownControlWordsAreSkippedAndTheirTextKept) {
  auto r = ReadRtf("{\\rtf1\\widowctrl\\unknownword42 Text\\frobnicate-7  here\\par}");
  ASSERT_EQ(r.error, RtfError::None);
  EXPECT_EQ(r.document.PlainText(), L"Text here");
}

TEST(RichText, RefusesTruncatedTooDeepAndMalformedStreams) {
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < platform::ui::kMaxRtfDepth + 5; ++i) deep += "{";
  std::string closedDeep = deep + std::string(platform::ui::kMaxRtfDepth + 6, '}');
  std::string longWord = "{\\rtf1 \\";
  longWord.append(40, 'a').append(" x}");
  struct Case {
    std::string rtf;
    RtfError error;
  } cases[] = {
      {"{\\rtf1 Hello\\par", RtfError::Truncated},
      {"{\\rtf1 {\\b Hello}", RtfError::Truncated},
      {"{\\rtf1 Hello \\", RtfError::Truncated},
      {"{\\rtf1 Hello \\'4", RtfError::Truncated},
      {deep, RtfError::TooDeep},
      {closedDeep, RtfError::TooDeep},
      {longWord, RtfError::BadControlWord},
      {"{\\rtf1 \\fs123456789012 x}", RtfError::BadControlWord},
      {"{\\rtf1 \\'zz x}", RtfError::BadControlWord},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRtf(c.rtf).error, c.error) << c.rtf;
}

TEST(RichText, WrittenRtfReadsBackTheSameDocument) {
  auto first = ReadRtf("{\\rtf1 \\fs30\\b Title\\par\\plain normal {\\i slanted} \\\\ \\'fc\\u20013?\\line end\\par}");
  ASSERT_EQ(first.error, RtfError::None);
  auto again = ReadRtf(platform::ui::WriteRtf(first.document));
  ASSERT_EQ(again.error, RtfError::None);
  ASSERT_EQ(again.document.paragraphs.size(), first.document.paragraphs.size());
  for (size_t p = 0; p < first.document.paragraphs.size(); ++p) {
    const auto& a = first.document.paragraphs[p].runs;
    const auto& b = again.document.paragraphs[p].runs;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].text, b[i].text);
      EXPECT_EQ(a[i].bold, b[i].bold);
      EXPECT_EQ(a[i].italic, b[i].italic);
      EXPECT_EQ(a[i].halfPoints, b[i].halfPoints);
    }
  }
}

TEST_F(RichEdit, StreamsRtfInAndPlainTextOut) {
  HWND e = Make();
  Source src{"{\\RTF1 Erste Zeile\\par Zweite \\b fett\\b0\\par}"};
  EDITSTREAM es;
  EXPECT_EQ(In(e, SF_RTF, src, es), 24);
  EXPECT_EQ(es.dwError, 0u);
  EXPECT_EQ(Text(e), L"Erste Zeile\r\nZweite fett");
  EXPECT_EQ(Out(e, SF_TEXT), "Erste Zeile\r\nZweite fett");
  std::string rtf = Out(e, SF_RTF);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\b fett"), std::string::npos);
}

TEST_F(RichEdit, PlainTextIsShownAsItStandsEvenWhenRtfWasAskedFor) {
  HWND e = Make();
  Source src{"{\\rt not rtf\r\nline two"};
  EDITSTREAM es;
  In(e, SF_RTF, src, es);
  EXPECT_EQ(Text(e), L"{\\rt not rtf\r\nline two");
  Source utf16{std::string("A\0\xAC\x20", 4)};
  In(e, SF_TEXT | SF_UNICODE, utf16, es);
  EXPECT_EQ(Text(e), L"A\u20ac");
}

TEST_F(RichEdit, RefusedStreamsKeepTheOldContentAndReportTheError) {
  HWND e = Make();
  Source good{"{\\rtf1 Kept\\par}"};
  EDITSTREAM es;
  In(e, SF_RTF, good, es);
  struct Case {
    Source src;
    DWORD error;
  } cases[] = {
      {Source{"{\\rtf1 {\\b cut"}, ERROR_INVALID_DATA},
      {Source{"{\\rtf1 " + std::string(200, '{') + std::string(201, '}')}, ERROR_INVALID_DATA},
      {Source{"{\\rtf1 \\" + std::string(64, 'q') + "}"}, ERROR_INVALID_DATA},
      {Source{"{\\rtf1 x}", 0, 7, 42}, 42u},
  };
  for (auto& c : cases) {
    EXPECT_EQ(In(e, SF_RTF, c.src, es), 0) << c.src.bytes;
    EXPECT_EQ(es.dwError, c.error) << c.src.bytes;
    EXPECT_EQ(Text(e), L"Kept");
  }
}

TEST_F(RichEdit, WrapsAtTheWindowEdgeUnlessSwitchedOff) {
  HWND e = Make(120, 200);
  Source src{"{\\rtf1 one two three four five six seven eight nine ten eleven twelve\\par}"};
  EDITSTREAM es;
  In(e, SF_RTF, src, es);
  SendMessage(e, EM_SETTARGETDEVICE, 0, 0);
  LRESULT wrapped = SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(wrapped, 2);
  SendMessage(e, EM_SETTARGETDEVICE, 0, 1);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
  SendMessage(e, EM_SETTARGETDEVICE, 0, 60 * 15);  // 60 pixels in twips: narrower still
  EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), wrapped);
}

TEST_F(RichEdit, ArrowKeysScrollAndTypingChangesNothing) {
  HWND e = Make(120, 40);
  Source src{"{\\rtf1 a\\par b\\par c\\par d\\par e\\par}"};
  EDITSTREAM es;
  In(e, SF_RTF, src, es);
  SendMessage(e, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(e, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  SendMessage(e, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessage(e, WM_CHAR, L'x', 0);
  EXPECT_EQ(Text(e), L"a\r\nb\r\nc\r\nd\r\ne");
}

}  // namespace
