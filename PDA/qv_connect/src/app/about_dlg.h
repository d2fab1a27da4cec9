// CAboutDlg: the small window of the Info command: the program's picture and its version line
// in bold dark slate on light yellow.
#pragma once

#include "PDA/qv_connect/src/app/text_label.h"
#include "mfc/framework.h"

class CFDRDocument;

enum : UINT { IDD_ABOUT = 132, IDC_ABOUT_VERSION = 1028, IDC_ABOUT_PICTURE = 1040 };

class CAboutDlg : public CDialog {
 public:
  static constexpr COLORREF kTextColour = RGB(51, 68, 85);
  static constexpr COLORREF kBackColour = RGB(255, 255, 206);

  CAboutDlg(CFDRDocument* document, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  CTextLabel& VersionLabel() { return m_versionLabel; }

 private:
  CTextLabel m_versionLabel;
  CFDRDocument* m_document;
};

void RegisterAboutResources();
void RunAboutWindow(CFDRDocument* document, CWnd* parent);
