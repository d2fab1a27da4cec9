#include "Tessaro/src/wizard/InstallSheet.h"

#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/wizard/WizardArtwork.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "base/codepage.h"
#include "ui/icons.h"

std::wstring ReplaceProductName(std::wstring text, const std::wstring& product) {
  static const std::wstring kMark = L"[ProductName]";
  for (size_t at = text.find(kMark); at != std::wstring::npos; at = text.find(kMark, at + product.size()))
    text.replace(at, kMark.size(), product);
  return text;
}

namespace {
void (*gPageShownListener)(const std::wstring& caption) = nullptr;
}  // namespace

void CInstallSheet::SetPageShownListener(void (*listener)(const std::wstring& caption)) {
  gPageShownListener = listener;
}

CInstallSheet::CInstallSheet(CInstDoc& doc)
    : CPropertySheet(L"TEST"), doc_(doc), icon_(::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_INSTALLER))) {}

CInstallSheet::~CInstallSheet() {
  if (smallIcon_) ::DestroyIcon(smallIcon_);
}

void CInstallSheet::UpdateCaption(bool blank) {
  CPropertyPage* page = GetActivePage();
  if (!page) return;
  const std::wstring caption = static_cast<LPCTSTR>(page->GetCaption());
  if (caption.find(L"[ProductName]") == std::wstring::npos) return;
  const std::wstring product = platform::AnsiToWide(doc_.productName) + (blank ? L" (" : L"(") +
                               platform::AnsiToWide(doc_.version) + L")";
  const std::wstring title = ReplaceProductName(caption, product);
  SetTitle(title.c_str());
  if (gPageShownListener) gPageShownListener(title);
}

BOOL CInstallSheet::OnInitDialog() {
  // The icons first: the first page is shown during the sheet's own initialisation.
  if (icon_) {
    SetIcon(icon_, TRUE);
    smallIcon_ = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(IDI_INSTALLER), IMAGE_ICON, 16, 16, 0));
    SetIcon(smallIcon_ ? smallIcon_ : icon_, FALSE);
  }
  CPropertySheet::OnInitDialog();
  // The platform's wizard already puts the page at the top-left corner with the buttons
  // below it; only the help button goes.
  pageRect_ = PageRect();
  if (CWnd* help = GetDlgItem(IDHELP)) help->ShowWindow(SW_HIDE);
  UpdateCaption(false);
  return TRUE;
}

BOOL CInstallSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const BOOL handled = CPropertySheet::OnCommand(wParam, lParam);
  if (id == ID_WIZNEXT || id == ID_WIZBACK || id == ID_APPLY_NOW) {
    PostMessage(UM_SHEET_RELAYOUT);
    if (id != ID_APPLY_NOW) UpdateCaption(false);
  }
  return handled;
}

LRESULT CInstallSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(icon_);
  if (message == WM_PAINT && icon_ && ::IsIconic(m_hWnd)) {
    // Minimised: the icon in the middle of the client area.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ICONINFO info{};
    int w = ::GetSystemMetrics(SM_CXICON), h = ::GetSystemMetrics(SM_CYICON);
    if (::GetIconInfo(icon_, &info)) {
      w = static_cast<int>(info.xHotspot * 2);
      h = static_cast<int>(info.yHotspot * 2);
      ::DeleteObject(info.hbmMask);
      ::DeleteObject(info.hbmColor);
    }
    ::DrawIcon(dc, (client.right - w + 1) / 2, (client.bottom - h + 1) / 2, icon_);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  if (message == UM_SHEET_RELAYOUT) {
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
      ::MoveWindow(page->m_hWnd, pageRect_.left, pageRect_.top, pageRect_.right - pageRect_.left,
                   pageRect_.bottom - pageRect_.top, TRUE);
    return 0;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

BOOL CInstallPage::OnSetActive() {
  const std::wstring product = platform::AnsiToWide(doc.productName);
  const std::wstring caption = static_cast<LPCTSTR>(GetCaption());
  if (caption.find(L"[ProductName]") != std::wstring::npos)
    sheet.SetTitle(ReplaceProductName(caption, product + L" (" + platform::AnsiToWide(doc.version) + L")").c_str());
  // Every child: the walk never stops early.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t text[1001] = {};
    ::GetWindowText(child, text, 1000);
    const std::wstring now = text;
    if (now.find(L"[ProductName]") != std::wstring::npos)
      ::SetWindowText(child, ReplaceProductName(now, product).c_str());
  }
  return CPropertyPage::OnSetActive();
}

void CInstallPage::StyleHeadline() {
  if (!headline_.m_hWnd && !headline_.SubclassDlgItem(1005, this)) return;
  headline_.SetFontBold(true).SetFontSize(14).SetTransparent(true);
}
