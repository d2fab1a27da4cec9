// The installer's wizard: the sheet that lays the pages out at its top-left corner with the
// buttons below them, and the base of every page, which puts the product into the texts.
#pragma once

#include <string>

#include "Tessaro/src/wizard/LinkLabel.h"
#include "mfc/framework.h"

class CInstDoc;

// Replaces every "[ProductName]" in `text` by `product`.
std::wstring ReplaceProductName(std::wstring text, const std::wstring& product);

class CInstallSheet : public CPropertySheet {
 public:
  explicit CInstallSheet(CInstDoc& doc);
  ~CInstallSheet() override;
  CInstDoc& Doc() { return doc_; }
  // Icon 128: the taskbar's and the title's, drawn when minimised, the drag image.
  HICON Icon() const { return icon_; }
  // The caption of the active page with the product and version put in; the listener (if
  // any) then hears the sheet's caption, once for every page that became the active one.
  void UpdateCaption(bool blank);
  static void SetPageShownListener(void (*listener)(const std::wstring& caption));

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CInstDoc& doc_;
  RECT pageRect_{};
  HICON icon_ = nullptr;       // shared: the resource's
  HICON smallIcon_ = nullptr;  // our own
};

class CInstallPage : public CPropertyPage {
 public:
  CInstallPage(UINT templateId, CInstallSheet& sheet, CInstDoc& doc)
      : CPropertyPage(templateId), sheet(sheet), doc(doc) {}
  BOOL OnSetActive() override;
  CLinkLabel& Headline() { return headline_; }

 protected:
  // Binds the headline (1005) and sets it bold, 14 points, on the page's background.
  void StyleHeadline();
  CInstallSheet& sheet;
  CInstDoc& doc;

 private:
  CLinkLabel headline_;
};
