// Property sheets and wizards driven by scripted keys and taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "mfc/framework.h"

namespace {

using platform::host::HeadlessHost;

// Runs property sheets and wizards with pages that write each notification they get into one
// shared log, so that a test can compare the whole order of calls. The fixture registers a
// template for each page id and empties the log before each test. Scripted keys, or calls made by
// the pages themselves, then move the sheet until DoModal returns.
DialogTemplate PageTemplate(LPCTSTR caption) {
  return DialogTemplate{WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, caption,
                        {{WC_STATIC, caption, IDC_STATIC, SS_LEFT | WS_VISIBLE, 2, 2, 70, 8}}};
}

// Shared by all pages of a test, because the order between pages is what matters.
std::vector<std::string> gLog;

class CLogPage : public CPropertyPage {
 public:
  CLogPage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
  std::string m_name;
  // FALSE makes the page refuse to become active.
  BOOL m_accept = TRUE;
  // The answer to the next press of Next: 0 moves on, -1 stays on the page.
  LRESULT m_next = 0;
  DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
  BOOL OnSetActive() override {
    // Logged before the refusal, so a page that is left out still shows up with a "set".
    gLog.push_back(m_name + ":set");
    if (!m_accept) return FALSE;
    if (m_pSheet->IsWizard()) m_pSheet->SetWizardButtons(m_buttons);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    gLog.push_back(m_name + ":kill");
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override { gLog.push_back(m_name + ":ok"); }
  LRESULT OnWizardNext() override {
    gLog.push_back(m_name + ":next");
    // The answer works once: it is reset to 0, so a page that held back the first Next lets the
    // second one through.
    LRESULT r = m_next;
    m_next = 0;
    return r;
  }
  BOOL OnQueryCancel() override {
    gLog.push_back(m_name + ":querycancel");
    return CPropertyPage::OnQueryCancel();
  }
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    // The ids follow the captions in order: 901 Welcome, 902 Licence, 903 Device, 904 Finish.
    int id = 901;
    for (LPCTSTR c : {L"Welcome", L"Licence", L"Device", L"Finish"})
      platform::ui::RegisterDialogTemplate(static_cast<UINT>(id++), PageTemplate(c));
  }
  HeadlessHost host;
};

TEST_F(PropertySheetTest, WizardWalksForwardSkipsARefusingPageAndFinishes) {
  CLogPage welcome(901, "welcome"), licence(902, "licence"), device(903, "device"), finish(904, "finish");
  welcome.m_buttons = PSWIZB_NEXT;
  licence.m_next = -1;     // the first Next stays on the page
  device.m_accept = FALSE;  // no device actions: the page is left out
  finish.m_buttons = PSWIZB_FINISH;
  CPropertySheet sheet(L"TEST");
  for (CLogPage* p : {&welcome, &licence, &device, &finish}) sheet.AddPage(p);
  sheet.SetWizardMode();
  sheet.m_psh.dwFlags &= ~PSH_HASHELP;
  // Enter presses the default button: Next, and Finish once it shows.
  host.Script("key 13\nkey 13\nkey 13\nkey 13\n");
  INT_PTR result = sheet.DoModal();
  // A finished wizard reports ID_WIZFINISH, not IDOK.
  EXPECT_EQ(result, ID_WIZFINISH);
  // device has a "set" but no "kill", since it never became the active page.
  std::vector<std::string> want{"welcome:set", "welcome:next", "welcome:kill", "licence:set",
                                "licence:next", "licence:next", "licence:kill", "device:set",
                                "finish:set"};
  EXPECT_EQ(gLog, want);
}

TEST_F(PropertySheetTest, WizardButtonsFollowSetWizButtons) {
  CLogPage welcome(901, "welcome");
  CPropertySheet sheet(L"TEST");
  sheet.AddPage(&welcome);
  sheet.SetWizardMode();
  struct Seen { BOOL back, next, nextShown, finishShown, finishEnabled; } seen[3]{};
  int step = 0;
  welcome.m_buttons = PSWIZB_NEXT;
  host.Script("wait 10\n");
  // Each state is read after the sheet took the message.
  auto read = [&] {
    // The handle is fetched at each call, because the sheet has no window yet when the lambda is
    // made.
    HWND s = sheet.m_hWnd;
    // The sheet is not on screen yet while its first page activates: read the styles.
    auto shown = [](HWND h) { return (::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE; };
    // Each call fills the next slot; the array has room for the three calls the probe makes.
    seen[step++] = {::IsWindowEnabled(::GetDlgItem(s, ID_WIZBACK)), ::IsWindowEnabled(::GetDlgItem(s, ID_WIZNEXT)),
                    shown(::GetDlgItem(s, ID_WIZNEXT)), shown(::GetDlgItem(s, ID_WIZFINISH)),
                    ::IsWindowEnabled(::GetDlgItem(s, ID_WIZFINISH))};
  };
  // Does its work while being activated: it sets three button states in turn, has each one read,
  // and then cancels the sheet, so the script needs no key.
  class CProbe : public CPropertyPage {
   public:
    CProbe(std::function<void()> f, CPropertySheet** sheet) : CPropertyPage(902), m_f(std::move(f)), m_sheet(sheet) {}
    std::function<void()> m_f;
    CPropertySheet** m_sheet;
    BOOL OnSetActive() override {
      (*m_sheet)->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
      m_f();
      (*m_sheet)->SetWizardButtons(PSWIZB_FINISH);
      m_f();
      (*m_sheet)->SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
      m_f();
      (*m_sheet)->PressButton(PSBTN_CANCEL);
      return TRUE;
    }
  };
  CPropertySheet* self = &sheet;
  CProbe probe(read, &self);
  // The probe takes the place of the only page before the run, so it is the one activated first.
  sheet.RemovePage(&welcome);
  sheet.AddPage(&probe);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ASSERT_EQ(step, 3);
  EXPECT_TRUE(seen[0].back && seen[0].next && seen[0].nextShown && !seen[0].finishShown);
  // Finish takes the place of Next, and Back is disabled because its flag was not passed.
  EXPECT_TRUE(!seen[1].back && !seen[1].nextShown && seen[1].finishShown && seen[1].finishEnabled);
  // Finish stays visible but disabled, while Back is enabled again.
  EXPECT_TRUE(seen[2].back && seen[2].finishShown && !seen[2].finishEnabled);
}

TEST_F(PropertySheetTest, EscapeCancelsAfterTheActivePageAgrees) {
  CLogPage welcome(901, "welcome");
  CPropertySheet sheet(L"TEST");
  sheet.AddPage(&welcome);
  sheet.SetWizardMode();
  host.Script("key 27\n");
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The query is the last entry: neither a "kill" nor an "ok" follows it.
  EXPECT_EQ(gLog.back(), "welcome:querycancel");
}

// The recorder-link program's pattern: the first page rebuilds the page set when it becomes
// active, and OK calls OnOK of every page, shown or not.
class CRebuildPage : public CLogPage {
 public:
  CRebuildPage(std::vector<CLogPage*> keep) : CLogPage(901, "info"), m_keep(std::move(keep)) {}
  std::vector<CLogPage*> m_keep;
  // Removes pages from the end down to index 1, so this page, at index 0, stays in place while it
  // is being activated. The kept pages are then added again, and the base call logs "info:set".
  BOOL OnSetActive() override {
    CPropertySheet* s = m_pSheet;
    while (s->GetPageCount() > 1) s->RemovePage(s->GetPageCount() - 1);
    for (CLogPage* p : m_keep) s->AddPage(p);
    return CLogPage::OnSetActive();
  }
};

TEST_F(PropertySheetTest, TabbedSheetRebuildsPagesWhileRunningAndOksEveryPage) {
  CLogPage flights(902, "flights"), tp(903, "tp"), firmware(904, "firmware");
  CRebuildPage info({&tp, &firmware});
  std::vector<std::wstring> tabs;
  int pagesWhileOpen = 0;
  class CSheet : public CPropertySheet {
   public:
    using CPropertySheet::CPropertySheet;
    // Runs after the base OnInitDialog, when the first page has been activated and has already
    // rebuilt the set.
    std::function<void()> onInit;
    BOOL OnInitDialog() override {
      BOOL r = CPropertySheet::OnInitDialog();
      onInit();
      return r;
    }
  };
  CSheet s2(L"Sheet");
  // Four pages go in, but flights is not in the list that info keeps, so three remain once the
  // sheet runs.
  for (CLogPage* p : std::vector<CLogPage*>{&info, &flights, &tp, &firmware}) s2.AddPage(p);
  EXPECT_TRUE(s2.SetActivePage(1));  // before the run: the start page
  EXPECT_EQ(s2.GetActivePage(), &flights);
  EXPECT_TRUE(s2.SetActivePage(0));
  s2.onInit = [&] {
    pagesWhileOpen = s2.GetPageCount();
    HWND tab = s2.GetTabControl()->m_hWnd;
    int n = static_cast<int>(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0));
    // The captions show which pages are left: flights, with the caption "Licence", must be
    // missing.
    for (int i = 0; i < n; ++i) tabs.push_back(s2.GetPage(i)->GetCaption().GetString());
    EXPECT_EQ(n, 3);
    // Index 2 counts in the rebuilt set of info, tp and firmware. The switch leaves info and
    // creates firmware, and passes over tp.
    EXPECT_TRUE(s2.SetActivePage(2));
    EXPECT_EQ(s2.GetActivePage(), &firmware);
    EXPECT_FALSE(s2.SetActivePage(7));  // out of range: refused, nothing changes
    EXPECT_EQ(s2.GetActivePage(), &firmware);
  };
  // Drops anything logged by the calls before the run, so that the comparison covers only the run
  // itself.
  gLog.clear();
  host.Script("key 13\n");
  EXPECT_EQ(s2.DoModal(), IDOK);
  EXPECT_EQ(pagesWhileOpen, 3);
  EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Welcome", L"Device", L"Finish"}));
  // OK: the active page is left, then the created pages hear OnOK; "tp" was never shown.
  std::vector<std::string> want{"info:set", "info:kill", "firmware:set", "firmware:kill", "info:ok", "firmware:ok"};
  EXPECT_EQ(gLog, want);
  // What the options sheet does itself: OnOK of every page, created or not, is harmless.
  gLog.clear();
  for (int i = 0; i < s2.GetPageCount(); ++i) s2.GetPage(i)->OnOK();
  EXPECT_EQ(gLog, (std::vector<std::string>{"info:ok", "tp:ok", "firmware:ok"}));
}

}  // namespace
