#include "pocket/dialogs/wrap_button_text.h"

#include <vector>

#include "gdi/gdi_api.h"

namespace {

std::vector<CString> Words(const CString& text) {
  std::vector<CString> words;
  CString word;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == L' ') {
      if (!word.IsEmpty()) words.push_back(word);
      word.Empty();
    } else {
      word += text[i];
    }
  }
  if (!word.IsEmpty()) words.push_back(word);
  return words;
}

CString WithoutMarks(CString text) {
  for (int at = text.Find(L"-- "); at >= 0; at = text.Find(L"-- ")) text = text.Left(at) + text.Mid(at + 3);
  return text;
}

bool EndsInMark(const CString& line) { return line.GetLength() >= 2 && line.Right(2) == L"--"; }

void AddWord(CString& line, const CString& word) {
  if (line.IsEmpty())
    line = word;
  else if (EndsInMark(line))
    line = line.Left(line.GetLength() - 2) + word;  // the two halves of a hyphenated word join
  else
    line += L" " + word;
}

}  // namespace

SIZE WrapButtonText(const CString& title, const TextMeasurer& measure, int width, CString (&lines)[kButtonLines],
                    int& lineHeight) {
  for (CString& line : lines) line.Empty();
  const std::vector<CString> words = Words(title);
  size_t next = 0;
  int current = 0;
  while (next < words.size()) {
    AddWord(lines[current], words[next++]);
    // Keep adding while the next word still fits (measured without the break marks).
    while (next < words.size() && measure(WithoutMarks(lines[current] + L" " + words[next])).cx <= width)
      AddWord(lines[current], words[next++]);
    // A line broken at a mark ends in a single hyphen.
    while (EndsInMark(lines[current])) lines[current] = lines[current].Left(lines[current].GetLength() - 1);
    if (next >= words.size() || current + 1 >= kButtonLines) break;
    ++current;
  }
  SIZE size{0, 0};
  lineHeight = 0;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    const SIZE extent = measure(line);
    if (extent.cx > size.cx) size.cx = extent.cx;
    size.cy += extent.cy;
    lineHeight = extent.cy;
  }
  return size;
}

SIZE WrapButtonText(const CString& title, HDC dc, int width, CString (&lines)[kButtonLines], int& lineHeight) {
  return WrapButtonText(
      title,
      [dc](const CString& text) {
        SIZE size{0, 0};
        int fit = 0;
        GetTextExtentExPoint(dc, text, text.GetLength(), 0, &fit, nullptr, &size);
        return size;
      },
      width, lines, lineHeight);
}
