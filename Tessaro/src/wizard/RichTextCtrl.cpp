#include "Tessaro/src/wizard/RichTextCtrl.h"

#include <algorithm>
#include <cstring>

#include "Tessaro/src/LanguageManager.h"
#include "base/codepage.h"
#include "kernel/file_ops.h"
#include "mfc/file.h"
#include "ui/message_box.h"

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

long CRichTextCtrl::StreamInBytes(const std::string& text) {
  StreamSource source{reinterpret_cast<const BYTE*>(text.data()), static_cast<long>(text.size()), 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &ReadSource};
  return StreamIn(LooksLikeRtf(text) ? SF_RTF : SF_TEXT, stream);
}

long CRichTextCtrl::LoadRtfString(const std::string& text) { return StreamInBytes(text); }

long CRichTextCtrl::LoadRtfText(const std::string& path) {
  const std::wstring wide = platform::AnsiToWide(path);
  const DWORD attributes = ::GetFileAttributes(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::MessageBox(GetSafeHwnd(), (L"Invalid filename: " + wide).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  CStdioFile file;
  if (!file.Open(wide.c_str(), CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
    ::MessageBox(GetSafeHwnd(), (L"Failed to open document: " + wide).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  std::string bytes;
  char buffer[4096];
  for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  file.Close();
  return StreamInBytes(bytes);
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

bool CRichTextCtrl::SaveRtfBytes(std::vector<BYTE>& out, bool rtf) {
  std::string text;
  const bool done = SaveRtfString(text, rtf);
  out.assign(text.begin(), text.end());
  return done;
}

bool CRichTextCtrl::SaveRtfFile(const std::string& path, bool rtf) {
  const std::wstring wide = platform::AnsiToWide(path);
  std::string text;
  CStdioFile file;
  bool done = SaveRtfString(text, rtf) && file.Open(wide.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
  if (done) {
    try {
      file.Write(text.data(), static_cast<UINT>(text.size()));
      file.Close();
    } catch (...) {
      done = false;
    }
  }
  if (!done) ::MessageBox(GetSafeHwnd(), (L"Failed to save document: " + wide).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
  return done;
}

// ---- character formats

int CRichTextCtrl::Effect(DWORD effect) const {
  CHARFORMAT2 cf{};
  const DWORD shared = GetSelectionCharFormat(cf);
  if (!(shared & effect)) return -1;
  return (cf.dwEffects & effect) ? 1 : 0;
}

void CRichTextCtrl::ToggleEffect(DWORD effect) {
  CHARFORMAT2 cf{};
  cf.dwMask = effect;
  cf.dwEffects = Effect(effect) == 1 ? 0 : effect;  // each CFE_ value equals its CFM_ value
  SetSelectionCharFormat(cf);
}

int CRichTextCtrl::GetFontSize() const {
  CHARFORMAT2 cf{};
  return (GetSelectionCharFormat(cf) & CFM_SIZE) ? static_cast<int>(cf.yHeight / 20) : 0;
}

void CRichTextCtrl::SetFontSize(int points) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_SIZE;
  cf.yHeight = points * 20;
  SetSelectionCharFormat(cf);
}

std::wstring CRichTextCtrl::GetFontFace() const {
  CHARFORMAT2 cf{};
  return (GetSelectionCharFormat(cf) & CFM_FACE) ? std::wstring(cf.szFaceName) : std::wstring();
}

void CRichTextCtrl::SetFontFace(const std::wstring& face) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_FACE;
  const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.c_str(), n, cf.szFaceName);
  cf.szFaceName[n] = 0;
  SetSelectionCharFormat(cf);
}

void CRichTextCtrl::SetTextColour(COLORREF colour) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_COLOR;
  cf.dwEffects = 0;  // not the automatic colour
  cf.crTextColor = colour;
  SetSelectionCharFormat(cf);
}

// ---- paragraph formats

int CRichTextCtrl::Alignment(WORD alignment) const {
  PARAFORMAT2 pf{};
  if (!(GetParaFormat(pf) & PFM_ALIGNMENT)) return -1;
  return pf.wAlignment == alignment ? 1 : 0;
}

void CRichTextCtrl::SetAlignment(WORD alignment) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = alignment;
  SetParaFormat(pf);
}

int CRichTextCtrl::GetBullet() const {
  PARAFORMAT2 pf{};
  if (!(GetParaFormat(pf) & PFM_NUMBERING)) return -1;
  return pf.wNumbering == PFN_BULLET ? 1 : 0;
}

void CRichTextCtrl::ToggleBullet() {
  PARAFORMAT2 pf{};
  const DWORD shared = GetParaFormat(pf);
  const bool on = GetBullet() != 1;
  PARAFORMAT2 set{};
  set.dwMask = PFM_NUMBERING;
  set.wNumbering = on ? PFN_BULLET : 0;
  if (!on) {
    set.dwMask |= PFM_OFFSET;
    set.dxOffset = 0;
  } else if ((shared & PFM_OFFSET) && pf.dxOffset == 0) {
    set.dwMask |= PFM_OFFSET;
    set.dxOffset = kBulletOffset;
  }
  SetParaFormat(set);
}
