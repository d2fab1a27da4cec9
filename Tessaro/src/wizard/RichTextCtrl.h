// CRichTextCtrl: the installer's rich edit, filled with RTF or plain text from a resource,
// a file, a byte buffer or a text, and read back, through the control's stream messages.
// Content that begins with "{\rtf" (any case) is RTF, anything else plain text. It also
// queries and sets the selection's character effects, size, face and colour and its
// paragraphs' alignment and bullets.
#pragma once

#include <string>
#include <vector>

#include "mfc/rich_edit_ctrl.h"

class CRichTextCtrl : public CRichEditCtrl {
 public:
  // Wrap at `lineWidth` (0: the window edge); off with width 0 sends 1, which stops wrapping.
  void SetWordWrap(bool wrap, long lineWidth);
  // Resource `id` of type "RTF" from the current resource source; nothing when it is
  // missing or empty.
  void LoadRtfResource(UINT id);
  long LoadRtfBytes(const std::vector<BYTE>& bytes);
  long LoadRtfString(const std::string& text);
  // A file (a desktop path): a missing or unreadable one, or a folder, is reported to the
  // user and loads nothing (-1).
  long LoadRtfText(const std::string& path);
  bool SaveRtfString(std::string& out, bool rtf);
  bool SaveRtfBytes(std::vector<BYTE>& out, bool rtf);
  // Into a new file; a file that cannot be made or written is reported to the user (false).
  bool SaveRtfFile(const std::string& path, bool rtf);

  // The selection's character effects: 1 when the whole selection has it, 0 when it has
  // not, -1 when mixed. A toggle sets the effect, or clears it when the whole selection has it.
  int GetBold() const { return Effect(CFM_BOLD); }
  int GetItalic() const { return Effect(CFM_ITALIC); }
  int GetUnderline() const { return Effect(CFM_UNDERLINE); }
  int GetStrikeOut() const { return Effect(CFM_STRIKEOUT); }
  int GetProtected() const { return Effect(CFM_PROTECTED); }
  int GetLink() const { return Effect(CFM_LINK); }
  void ToggleBold() { ToggleEffect(CFM_BOLD); }
  void ToggleItalic() { ToggleEffect(CFM_ITALIC); }
  void ToggleUnderline() { ToggleEffect(CFM_UNDERLINE); }
  void ToggleStrikeOut() { ToggleEffect(CFM_STRIKEOUT); }
  void ToggleProtected() { ToggleEffect(CFM_PROTECTED); }
  void ToggleLink() { ToggleEffect(CFM_LINK); }
  // Points; 0 when the selection mixes sizes.
  int GetFontSize() const;
  void SetFontSize(int points);
  // At most 31 characters; empty when the selection mixes faces.
  std::wstring GetFontFace() const;
  void SetFontFace(const std::wstring& face);
  // A colour of its own: the automatic colour is off.
  void SetTextColour(COLORREF colour);

  // The selected paragraphs' alignment: 1 or 0, -1 when they differ.
  int IsLeft() const { return Alignment(PFA_LEFT); }
  int IsRight() const { return Alignment(PFA_RIGHT); }
  int IsCentred() const { return Alignment(PFA_CENTER); }
  int IsJustified() const { return Alignment(PFA_JUSTIFY); }
  void AlignLeft() { SetAlignment(PFA_LEFT); }
  void AlignRight() { SetAlignment(PFA_RIGHT); }
  void AlignCentre() { SetAlignment(PFA_CENTER); }
  void AlignJustify() { SetAlignment(PFA_JUSTIFY); }
  // 1 when the paragraphs are bulleted, 0 when not, -1 when mixed. Off clears the numbering
  // and the hanging offset; on sets a bullet and, where a paragraph has none, an offset of
  // 160 twips.
  int GetBullet() const;
  void ToggleBullet();

  static bool LooksLikeRtf(const std::string& content);
  static constexpr long kBulletOffset = 160;  // twips

 private:
  int Effect(DWORD effect) const;
  void ToggleEffect(DWORD effect);
  int Alignment(WORD alignment) const;
  void SetAlignment(WORD alignment);
  long StreamInBytes(const std::string& bytes);
};
