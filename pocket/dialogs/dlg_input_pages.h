// The input page of the connected flight computer: which of its values the glide computer
// takes over, one check box per bit of the instrument-input word. It is the middle page of
// the three-page settings sequence ("2/3 >>>" ends it with 2). The QM22 page also sets the
// wind confidence threshold and switches the polar to the instrument's.
#pragma once
#include <vector>

#include "pocket/dialogs/field_dialog.h"
#include "pocket/dialogs/input_page_boxes.h"

inline constexpr int IDC_INPUT_TITLE = 1235;
inline constexpr int IDC_INPUT_NEXT = 4;
inline constexpr int IDC_INPUT_CONFIDENCE = 1240;
inline constexpr int IDC_INPUT_PERCENT = 1238;

class CDlgInputPage : public CFieldDialog {
 public:
  CDlgInputPage(int instrument, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  float m_confidence = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnStepButton(int button) override;

 private:
  void Store();
  void RefreshConfidence();
  int m_instrument;
};

class CDlgInputQM22 : public CDlgInputPage {
 public:
  explicit CDlgInputQM22(CWnd* parent = nullptr) : CDlgInputPage(0, parent) {}
};
class CDlgInputC302 : public CDlgInputPage {
 public:
  explicit CDlgInputC302(CWnd* parent = nullptr) : CDlgInputPage(1, parent) {}
};
class CDlgInputB500 : public CDlgInputPage {
 public:
  explicit CDlgInputB500(CWnd* parent = nullptr) : CDlgInputPage(2, parent) {}
};

// The settings sequence's page 2: the page of the chosen flight computer; 2 (skipped) when
// no flight computer is enabled or its type has no page.
int RunInputPage(CWnd* parent);
