// Dialogs from templates driven by scripted taps and keys, through the framework classes.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/headless.h"
#include "image/cximage.h"
#include "mfc/framework.h"

namespace {

using platform::host::HeadlessHost;

// Drives dialogs built from in-memory templates through a headless host, with no real screen or
// user. A dialog test queues its script of taps and keys first and then calls DoModal, because
// that call blocks until the dialog ends and its modal loop plays the script. Tap positions come
// from the same templates that lay out the controls, so both follow one mapping from dialog units
// to pixels. After the loop, the tests check the returned id, the members filled by data exchange,
// the recorded message boxes or the pixels drawn.
enum {
  IDC_NAME = 1001,
  IDC_BALLAST,
  IDC_AUDIO,
  IDC_UNITS_KM,
  IDC_UNITS_MI,
  IDC_UNITS_NM,
  IDC_POLAR,
  IDC_MORE,
  IDC_DRAWN,
  IDC_PROGRESS,
  IDC_LIST,
};

// A pocket settings page: 86 x 110 dialog units fill the screen.
const DialogTemplate kSettings{
    WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Settings",
    {
        {WC_STATIC, L"Pilot", IDC_STATIC, SS_LEFT | WS_VISIBLE, 2, 2, 30, 8},
        {WC_EDIT, L"", IDC_NAME, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 34, 2, 50, 10},
        {WC_STATIC, L"Ballast", IDC_STATIC, SS_LEFT | WS_VISIBLE, 2, 14, 30, 8},
        {WC_EDIT, L"", IDC_BALLAST, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 34, 14, 30, 10},
        {WC_BUTTON, L"Audio", IDC_AUDIO, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 2, 27, 60, 10},
        {WC_BUTTON, L"km", IDC_UNITS_KM, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 2, 40, 25, 10},
        {WC_BUTTON, L"mi", IDC_UNITS_MI, BS_AUTORADIOBUTTON | WS_VISIBLE, 30, 40, 25, 10},
        {WC_BUTTON, L"nm", IDC_UNITS_NM, BS_AUTORADIOBUTTON | WS_VISIBLE, 58, 40, 25, 10},
        {WC_COMBOBOX, L"", IDC_POLAR, CBS_DROPDOWNLIST | CBS_SORT | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 2, 53, 80, 60},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 4, 94, 36, 12},
        {WC_BUTTON, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 46, 94, 36, 12},
    }};

// Where a template item lands on the screen (the page sits at the origin).
POINT CentreOf(const DialogTemplate& t, int id, int dx = 0) {
  // The first item with the id wins, so this suits ids that occur once in a template, not
  // IDC_STATIC, which labels share.
  for (const auto& item : t.items)
    if (item.id == id) {
      // Templates store sizes while RECT wants edges: OK in kSettings, {4, 94, 36, 12}, becomes
      // {4, 94, 40, 106}, and its centre is taken after the mapping to pixels.
      RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
      MapDialogRect(nullptr, &r);
      return POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2};
    }
  // An unknown id marks the test as failed but lets it run on, with a point at the screen's
  // corner.
  ADD_FAILURE() << "no item " << id;
  return POINT{};
}

// One script line. The trailing newline matters, because callers simply append further steps.
std::string Tap(POINT p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

class CSettingsDlg : public CDialog {
 public:
  CSettingsDlg() : CDialog(&kSettings, nullptr) {}
  CString m_name = L"Anna";
  int m_ballast = 40;
  int m_audio = 0;
  int m_units = 0;
  // An index into the sorted list, not into the order in which OnInitDialog adds the names: 0 is
  // ASW20.
  int m_polar = 0;
  CComboBox m_polars;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();  // attaches m_polars through DDX_Control
    // The strings can only go in after the base call, since m_polars has no window before it.
    for (LPCTSTR p : {L"LS4", L"ASW20", L"Discus"}) m_polars.AddString(p);
    // The selection is set by hand because the first data exchange ran while the list was still
    // empty and skipped the index.
    m_polars.SetCurSel(m_polar);
    return TRUE;
  }
  // Runs in both directions: members to controls when the dialog opens, controls to members on OK.
  // Each DDV check directly follows the DDX line of its own field, so that a failure puts the
  // focus on the right edit.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_POLAR, m_polars);
    DDX_Text(dx, IDC_NAME, m_name);
    DDV_MaxChars(dx, m_name, 12);
    DDX_Text(dx, IDC_BALLAST, m_ballast);
    DDV_MinMaxInt(dx, m_ballast, 0, 100);
    DDX_Check(dx, IDC_AUDIO, m_audio);
    // Stores the position within the radio group that starts at km: km is 0, mi 1, nm 2. The group
    // ends at the combo box, the next item with WS_GROUP.
    DDX_Radio(dx, IDC_UNITS_KM, m_units);
    // Skipped while the list is empty, as in the exchange during CDialog::OnInitDialog. On OK the
    // list holds three names and the chosen index is read back.
    if (m_polars.m_hWnd && m_polars.GetCount() > 0) DDX_CBIndex(dx, IDC_POLAR, m_polar);
  }
};

class Framework : public ::testing::Test {
 protected:
  // The queued answers and the list of shown boxes live outside the fixture, so both are emptied
  // here to keep one test's boxes out of the next one's counts.
  void SetUp() override {
    platform::ui::ClearMessageBoxAnswers();
    platform::ui::ClearShownMessageBoxes();
  }
  HeadlessHost host;
};

TEST_F(Framework, ScriptedTapsAndKeysFillTheDialogAndOkWritesTheValuesBack) {
  CSettingsDlg dlg;
  std::string script;
  // The offset is in pixels and puts the caret behind "Anna", so that the backspaces that follow
  // have something to delete.
  script += Tap(CentreOf(kSettings, IDC_NAME, 60));  // at the end of the text
  // Key 8 is Backspace: four of them remove "Anna" before "Bo" is typed.
  script += "key 8\nkey 8\nkey 8\nkey 8\ntext Bo\n";
  script += Tap(CentreOf(kSettings, IDC_BALLAST, 40));
  // Two backspaces clear the initial "40".
  script += "key 8\nkey 8\ntext 75\n";
  script += Tap(CentreOf(kSettings, IDC_AUDIO));
  script += Tap(CentreOf(kSettings, IDC_UNITS_NM));
  // The combo box keeps one row of its template height for the field; a tap there drops
  // the sorted list (ASW20, Discus, LS4) just below, one font line (plus 2) per row.
  int row = 0;
  {
    // The row height depends on the font, so it is measured on a memory DC instead of being
    // written down as a number.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    row = tm.tmHeight + 2;
  }
  // The combo box's template entry {2, 53, 80, 60} written as edges: 2 + 80 = 82 and 53 + 60 =
  // 113.
  RECT combo{2, 53, 82, 113};
  MapDialogRect(nullptr, &combo);
  int x = (combo.left + combo.right) / 2;
  int fieldBottom = combo.top + row + 4;
  script += "tap " + std::to_string(x) + " " + std::to_string(combo.top + 4) + "\n";
  // Aims at the middle of the third row, two and a half rows into the list. With a row of 15 the
  // field ends at top + 19 and the tap lands at top + 19 + 1 + 30 + 7 = top + 57.
  script += "tap " + std::to_string(x) + " " + std::to_string(fieldBottom + 1 + 2 * row + row / 2) + "\n";
  script += Tap(CentreOf(kSettings, IDOK));
  ASSERT_TRUE(host.Script(script));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, CString(L"Bo"));
  EXPECT_EQ(dlg.m_ballast, 75);
  EXPECT_EQ(dlg.m_audio, BST_CHECKED);
  // nm is the third button of its group, counted from 0.
  EXPECT_EQ(dlg.m_units, 2);
  EXPECT_EQ(dlg.m_polar, 2);  // "LS4", the last of the sorted three
  // The window is gone once DoModal returns, yet the members can still be read from the object.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(platform::ui::ShownMessageBoxes().empty());
}

TEST_F(Framework, FailedValidationKeepsTheDialogOpenAndTheScriptAnswersTheMessage) {
  CSettingsDlg dlg;
  dlg.m_ballast = 150;  // out of range: OK refuses until it is corrected
  // Queued ahead of the keys so that the validation message finds its answer and does not wait for
  // input. Answer 1 is IDOK.
  std::string script = "answer 1\n";
  script += "key 13\n";  // Enter: the default button
  // The first backspace removes the selected "150"; the other two find an empty field.
  script += "key 8\nkey 8\nkey 8\ntext 9\n";  // the failed edit has the focus, all selected
  script += "key 13\n";
  ASSERT_TRUE(host.Script(script));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_ballast, 9);
  auto boxes = platform::ui::ShownMessageBoxes();
  // Exactly one box: the first Enter fails on 150, the second passes because 9 lies within 0 to
  // 100.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Please enter an integer between 0 and 100.");
  EXPECT_EQ(boxes[0].answer, IDOK);
}

TEST_F(Framework, EscapeCancelsAndLeavesTheMembersAlone) {
  CSettingsDlg dlg;
  // The tap changes only the check box on screen. Key 27 is Escape, which ends the dialog without
  // the exchange that would copy the new state into m_audio.
  ASSERT_TRUE(host.Script(Tap(CentreOf(kSettings, IDC_AUDIO)) + "key 27\n"));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_audio, 0);
}

const DialogTemplate kOuter{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Outer",
                            {{WC_BUTTON, L"More", IDC_MORE, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 10, 10, 40, 14},
                             {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 10, 90, 30, 12}}};
// DS_CENTER moves this page away from the origin, so CentreOf would give wrong points for its
// buttons.
const DialogTemplate kInner{WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER, 0, 0, 60, 40, L"Inner",
                            {{WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 20, 25, 12},
                             {WC_BUTTON, L"No", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 32, 20, 25, 12}}};

// Notes which dialog's modal loop runs innermost while its OK is handled.
class CInnerDlg : public CDialog {
 public:
  // The vector belongs to the outer dialog, which outlives this one because the inner dialog is a
  // local variable of its OnCommand.
  CInnerDlg(CWnd* parent, std::vector<bool>& innermost) : CDialog(&kInner, parent), innermost_(innermost) {}

 protected:
  void OnOK() override {
    // Recorded before the base call, since CDialog::OnOK ends the dialog.
    innermost_.push_back(platform::ui::InnermostModalDialog() == m_hWnd);
    CDialog::OnOK();
  }

 private:
  std::vector<bool>& innermost_;
};

class COuterDlg : public CDialog {
 public:
  COuterDlg() : CDialog(&kOuter, nullptr) {}
  // The results of the nested DoModal calls, in the order the inner dialogs closed.
  std::vector<INT_PTR> inner;
  // For each handled OK of an inner dialog and each return to this one: whether the
  // innermost modal dialog was the one in front.
  std::vector<bool> innermost;
  bool outerEnabledDuringInner = true;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_MORE) {
      CInnerDlg nested(this, innermost);
      // Blocks inside the outer dialog's own command handler, so the inner loop runs on top of the
      // outer one. The next line runs only after the inner loop has ended and checks that the
      // outer dialog is innermost again.
      inner.push_back(nested.DoModal());
      innermost.push_back(platform::ui::InnermostModalDialog() == m_hWnd);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST_F(Framework, NestedModalDialogsEachEndWithTheirOwnResult) {
  COuterDlg dlg;
  // The inner page is centred on the screen: its OK lies left of the middle.
  RECT ok{5, 20, 30, 32}, page{0, 0, 60, 40};
  MapDialogRect(nullptr, &ok);
  MapDialogRect(nullptr, &page);
  // The screen is 240 by 320 pixels; half of what the page leaves free on each axis is its top
  // left corner.
  int left = (240 - page.right) / 2, top = (320 - page.bottom) / 2;
  std::string tapInnerOk = "tap " + std::to_string(left + (ok.left + ok.right) / 2) + " " +
                           std::to_string(top + (ok.top + ok.bottom) / 2) + "\n";
  std::string script = Tap(CentreOf(kOuter, IDC_MORE)) + tapInnerOk;
  // While the inner dialog runs, a tap on the outer one does nothing.
  script += Tap(CentreOf(kOuter, IDC_MORE)) + Tap(CentreOf(kOuter, IDOK)) + "key 27\n";
  // By now Escape has closed the second inner dialog, so this tap reaches the outer OK.
  script += Tap(CentreOf(kOuter, IDOK));
  ASSERT_TRUE(host.Script(script));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.inner, (std::vector<INT_PTR>{IDOK, IDCANCEL}));
  // One entry from the inner OK and one from each of the two returns. Escape does not pass through
  // OnOK and adds none.
  EXPECT_EQ(dlg.innermost, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(platform::ui::InnermostModalDialog(), nullptr);
}

TEST_F(Framework, QuitEndsEveryModalLoopAndStaysQueued) {
  COuterDlg dlg;
  // No script to end the dialogs: its end posts WM_QUIT, which unwinds both loops.
  ASSERT_TRUE(host.Script(Tap(CentreOf(kOuter, IDC_MORE))));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.inner, (std::vector<INT_PTR>{IDCANCEL}));
  MSG msg;
  // Finding the message here shows that neither loop used it up, so a program's main loop would
  // still see the quit.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

const DialogTemplate kDrawn{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Drawn",
                            {{WC_BUTTON, L"", IDC_DRAWN, BS_OWNERDRAW | WS_VISIBLE, 10, 10, 60, 30}}};

// Paints itself blue while pressed and red otherwise, and keeps the state of every paint so that
// the test can look at the sequence.
class CRedButton : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    states.push_back(dis->itemState);
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0));
  }
};

class CDrawnDlg : public CDialog {
 public:
  CDrawnDlg() : CDialog(&kDrawn, nullptr) {}
  CRedButton button;
  COLORREF seenWhenClicked = 0;

 protected:
  // Ties the button object to the template's window, which is what brings the owner-draw requests
  // to DrawItem.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_DRAWN, button); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_DRAWN && HIWORD(wParam) == BN_CLICKED) {
      HDC screen = ::GetDC(nullptr);
      POINT c = CentreOf(kDrawn, IDC_DRAWN);
      // Read from the screen while the dialog is still up; after EndDialog the button's pixels
      // could be gone.
      seenWhenClicked = ::GetPixel(screen, c.x, c.y);
      ::ReleaseDC(nullptr, screen);
      EndDialog(IDOK);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST_F(Framework, OwnerDrawnButtonPaintsItselfAndShowsThePress) {
  CDrawnDlg dlg;
  POINT c = CentreOf(kDrawn, IDC_DRAWN);
  ASSERT_TRUE(host.Script("down " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nup " +
                          std::to_string(c.x) + " " + std::to_string(c.y)));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // A lower bound, because extra repaints do no harm: one paint at rest and one pressed are the
  // least that must happen.
  ASSERT_GE(dlg.button.states.size(), 2u);
  EXPECT_FALSE(dlg.button.states.front() & ODS_SELECTED);
  EXPECT_TRUE(std::any_of(dlg.button.states.begin(), dlg.button.states.end(),
                          [](UINT s) { return (s & ODS_SELECTED) != 0; }));
  // Released before the click is reported: drawn red again by then.
  EXPECT_EQ(dlg.seenWhenClicked, RGB(255, 0, 0));
}

TEST_F(Framework, MessageBoxAnswersComeFromTheScriptInOrder) {
  // 6 is IDYES and 7 is IDNO; each box takes the next answer in the queue.
  ASSERT_TRUE(host.Script("answer 6\nanswer 7\n"));
  EXPECT_EQ(AfxMessageBox(L"Save the task?", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(AfxMessageBox(L"Delete it?", MB_YESNO), IDNO);
  // Without an answer, the box waits for a tap on one of its buttons: Escape does not
  // answer a Yes/No box, Enter takes the default (second) button.
  host.ResetQuit();
  ASSERT_TRUE(host.Script("key 27\nkey 13\n"));
  EXPECT_EQ(::MessageBox(nullptr, L"Really?", L"Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
  auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, L"Save the task?");
  EXPECT_EQ(shown[2].caption, L"Question");
}

// The first item is an empty label over the whole page, so the pixel checks also show that it does
// not hide the other controls.
const DialogTemplate kLayout{
    WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Layout",
    {
        {WC_STATIC, L"", IDC_STATIC, SS_LEFT | WS_VISIBLE, 0, 0, 86, 110},
        {PROGRESS_CLASS, L"", IDC_PROGRESS, WS_VISIBLE, 4, 4, 78, 10},
        {WC_BUTTON, L"x", IDC_AUDIO, BS_AUTOCHECKBOX | WS_VISIBLE, 4, 20, 40, 10},
        {WC_LISTBOX, L"", IDC_LIST, LBS_NOTIFY | WS_BORDER | WS_VISIBLE, 4, 34, 78, 40},
        {WC_BUTTON, L"", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE, 4, 90, 36, 12},
    }};

class CLayoutDlg : public CDialog {
 public:
  CLayoutDlg() : CDialog(&kLayout, nullptr) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Half of the progress bar's default range of 0 to 100.
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 50);
    CheckDlgButton(IDC_AUDIO, BST_CHECKED);
    for (LPCTSTR s : {L"one", L"two", L"three"}) SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Index 1 is "two": without LBS_SORT the rows keep the order in which they were added.
    SendDlgItemMessage(IDC_LIST, LB_SETCURSEL, 1);
    return TRUE;
  }
};

TEST_F(Framework, ScreenshotShowsTheControlsWhereTheTemplatePutsThem) {
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "framework_layout.png";
  // A picture left by an earlier run must not pass for the new one.
  std::filesystem::remove(shot);
  CLayoutDlg dlg;
  // The screenshot comes before Enter, while the dialog is still on screen.
  ASSERT_TRUE(host.Script("screenshot " + shot.string() + "\nkey 13\n"));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  CxImage image;
  ASSERT_TRUE(image.Load(shot.string().c_str(), CXIMAGE_FORMAT_PNG));
  auto pixels = image.GetPixels();
  auto at = [&](int x, int y) {
    BYTE* p = pixels.Pixel(x, y);
    // The pixel bytes lie in the order blue, green, red, so they are swapped for RGB.
    return RGB(p[2], p[1], p[0]);
  };
  auto mapped = [](int l, int t, int r, int b) {
    RECT rc{l, t, r, b};
    MapDialogRect(nullptr, &rc);
    return rc;
  };
  RECT progress = mapped(4, 4, 82, 14);
  int mid = (progress.top + progress.bottom) / 2;
  int width = progress.right - progress.left;
  // At 50 percent of a bar 200 pixels wide the fill ends at 100, so the sample at 50 is filled and
  // the one at 150 is not.
  EXPECT_EQ(at(progress.left + width / 4, mid), GetSysColor(COLOR_HIGHLIGHT));  // half done
  EXPECT_EQ(at(progress.left + width * 3 / 4, mid), GetSysColor(COLOR_BTNFACE));
  RECT list = mapped(4, 34, 82, 74);
  EXPECT_EQ(at(list.left, (list.top + list.bottom) / 2), RGB(0, 0, 0));  // its border
  RECT ok = mapped(4, 90, 40, 102);
  EXPECT_EQ(at(ok.left, ok.top), RGB(0, 0, 0));  // the default button's frame
  EXPECT_EQ(at(ok.left + 4, (ok.top + ok.bottom) / 2), GetSysColor(COLOR_BTNFACE));
  // The selected second row of the list is highlighted across the list's width.
  bool highlighted = false;
  // Walks down one column near the right edge, away from the short texts and inside the border, so
  // the exact row height need not be known.
  for (int y = list.top + 1; y < list.bottom - 1; ++y)
    if (at(list.right - 4, y) == GetSysColor(COLOR_HIGHLIGHT)) highlighted = true;
  EXPECT_TRUE(highlighted);
  std::filesystem::remove(shot);
}

}  // namespace
