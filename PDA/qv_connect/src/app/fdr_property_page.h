// The base of the main sheet's pages: each knows the document and the sheet, and hears of a
// connection change and of changed options from the sheet.
#pragma once

#include "mfc/framework.h"

class CFDRDocument;
class CMainPropertySheet;

class CFDRPropertyPage : public CPropertyPage {
 public:
  CFDRPropertyPage(UINT templateId, CFDRDocument* document, CMainPropertySheet* sheet)
      : CPropertyPage(templateId), m_document(document), m_mainSheet(sheet) {}
  virtual void OnCheckFDR(bool connected) { (void)connected; }
  virtual void OnOptChanged() {}

 protected:
  CFDRDocument* m_document;
  CMainPropertySheet* m_mainSheet;
};
