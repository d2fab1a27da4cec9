#include "Tessaro/src/wizard/RichTextCtrl.h"

#include <algorithm>
#include <cstring>

#include "Tessaro/src/LanguageManager.h"

namespace {

struct StreamSource {
  const BYTE* data;
  long size;
  long pos;
};

DWORD ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const long n = source->pos < 0 ? 0 : std::min<long>(cb, source->size - source->pos);
  if (n > 0) std::memcpy(buffer, source->data + source->pos, static_cast<size_t>(n));
  source->pos += n;
  *done = n;
  return 0;
}

DWORD AppendSink(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

}  // namespace

bool CRichTextCtrl::LooksLikeRtf(const std::string& content) {
  if (content.size() <= 5) return false;
  static const char kMark[] = "{\\rtf";
  for (int i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(content[i])) != kMark[i]) return false;
  return true;
}

void CRichTextCtrl::SetWordWrap(bool wrap, long lineWidth) {
  SetTargetDevice(nullptr, !wrap && lineWidth == 0 ? 1 : lineWidth);
}

long CRichTextCtrl::LoadRtfString(const std::string& text) {
  StreamSource source{reinterpret_cast<const BYTE*>(text.data()), static_cast<long>(text.size()), 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &ReadSource};
  return StreamIn(LooksLikeRtf(text) ? SF_RTF : SF_TEXT, stream);
}

long CRichTextCtrl::LoadRtfBytes(const std::vector<BYTE>& bytes) {
  return LoadRtfString(std::string(bytes.begin(), bytes.end()));
}

void CRichTextCtrl::LoadRtfResource(UINT id) {
  // The selected language library's licence, else the program's own.
  const std::vector<BYTE> bytes = InstallerData(id, "RTF");
  if (!bytes.empty()) LoadRtfBytes(bytes);
}

bool CRichTextCtrl::SaveRtfString(std::string& out, bool rtf) {
  out.clear();
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out), 0, &AppendSink};
  StreamOut(rtf ? SF_RTF : SF_TEXT, stream);
  return stream.dwError == 0;
}
