// CRichTextCtrl: the installer's rich edit, filled with RTF or plain text from a resource,
// a byte buffer or a text, and read back, through the control's stream messages. Content
// that begins with "{\rtf" (any case) is RTF, anything else plain text.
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
  bool SaveRtfString(std::string& out, bool rtf);

  static bool LooksLikeRtf(const std::string& content);
};
