#include "Tessaro/src/wizard/StepInstallPDA.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/SYS.h"
#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/actions/PageProgress.h"
#include "Tessaro/src/actions/PdaInstall.h"
#include "Tessaro/src/wizard/DriveHelpers.h"
#include "Tessaro/src/wizard/WizardArtwork.h"
#include "Tessaro/src/wizard/WizardPages.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "base/codepage.h"
#include "kernel/dynamic_library.h"
#include "ui/tooltip.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "stepinstallPDA"

namespace {
constexpr auto kPassPause = std::chrono::milliseconds(1000);
constexpr DWORD kConnectWaitMs = 100;
constexpr const char* kDeviceGone = "The device is no longer connected; nothing was installed.";
}  // namespace

std::string FormatSize(unsigned long kb) {
  char text[64];
  if (kb >= 1048577)
    std::snprintf(text, sizeof text, "%.2f GB", kb / 1048576.0);
  else if (kb < 1025)
    std::snprintf(text, sizeof text, "%d KB", static_cast<int>(kb));
  else
    std::snprintf(text, sizeof text, "%.2f MB", kb / 1024.0);
  return text;
}

CStepInstallPDA::CStepInstallPDA(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(133, sheet, doc) {}

CStepInstallPDA::~CStepInstallPDA() {
  StopLinkThread();
  link.Disconnect();
}

BOOL CStepInstallPDA::OnInitDialog() {
  CInstallPage::OnInitDialog();
  StyleHeadline();
  combo_.Attach(GetDlgItem(1000)->m_hWnd);
  device_.SubclassDlgItem(1017, this);
  // The label's own default is the button face; this platform's pages are the window colour,
  // so the label takes the page's colour rather than standing out as a grey bar.
  device_.SetBkColor(::GetSysColor(COLOR_WINDOW));
  picture_.SubclassDlgItem(1010, this);
  picture_.SetBitmaps(IDB_HANDHELD, kHandheldTransparent);
  picture_.SetFlat(true, true);
  return TRUE;
}

BOOL CStepInstallPDA::OnSetActive() {
  if (!doc.HasPDAActions()) return FALSE;
  // Without the desktop's handheld link software no device can ever be reached: say so
  // rather than wait on a link that cannot come.
  HMODULE remoteApi = ::LoadLibrary(L"rapi.dll");
  if (!remoteApi) {
    DLOG_ERROR("rapi.dll not loaded, device page refused: %s", platform::LastLibraryErrorText().c_str());
    AfxMessageBox(WizardText(109).c_str(), MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  ::FreeLibrary(remoteApi);
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  SetNextText(sheet, WizardText(103));
  SendMessage(UM_DEVICE_STATE, 0);
  if (!doc.UsesMemoryCard()) {
    GetDlgItem(1492)->ShowWindow(SW_HIDE);
    GetDlgItem(1000)->ShowWindow(SW_HIDE);
  }
  PostMessage(UM_START_LINK);
  return CInstallPage::OnSetActive();
}

BOOL CStepInstallPDA::OnKillActive() {
  StopLinkThread();
  linkState = -1;
  startedForConnection_ = false;
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  SetNextText(sheet, WizardText(108));
  return CInstallPage::OnKillActive();
}

void CStepInstallPDA::StopLinkThread() {
  running = false;
  if (linkThread_.joinable()) linkThread_.join();
}

void CStepInstallPDA::LinkThreadProc() {
  while (running) {
    LinkPass();
    // Sleeps in short steps so that leaving the page does not wait a whole pause.
    for (auto slept = std::chrono::milliseconds(0); running && slept < kPassPause; slept += std::chrono::milliseconds(50))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CStepInstallPDA::LinkPass() {
  if (!m_hWnd || linkState == 1) return;
  std::lock_guard<std::recursive_mutex> guard(lock);
  monitor_.Poll(kConnectWaitMs);
  if (!monitor_.DeviceUp()) {
    linkState = -1;
    startedForConnection_ = false;
    BuildTargets(false);
    PostMessage(UM_DEVICE_STATE, 0);
    return;
  }
  if (linkState < 0) {  // a new device
    doc.SetTargetDevice(std::to_string(link.GetVersionInfo().dwMajorVersion));
    doc.SetDeviceInfo(link.GetSystemInfo());
    try {
      PdaInstall(doc, link).preparePDASetup(nullptr);
    } catch (const CInstDoc::INST_ERROR&) {
      DLOG_ERROR("error preparing setup");
    }
    linkState = 0;
  }
  if (linkState > 0) return;
  if (doc.UsesMemoryCard()) {
    BuildTargets(true);
  } else if (!startedForConnection_.exchange(true)) {
    // The install starts by itself once per connection.
    sheet.PostMessage(WM_COMMAND, ID_WIZNEXT);
  }
  PostMessage(UM_DEVICE_STATE, 1);
}

DataTarget CStepInstallPDA::DeviceStore(int kind, const std::string& name, const std::string& store) const {
  const uint32_t bytes = doc.FreeMemoryOf(store);
  // All bits set: the device's helper could not tell the size in 32 bits.
  if (bytes == 0xFFFFFFFFu) return {kind, name, 0, true};
  return {kind, name, bytes / 1024, false};
}

void CStepInstallPDA::BuildTargets(bool connected) {
  std::vector<DataTarget> now;
  if (connected) {
    now.push_back(DeviceStore(2, platform::WideToAnsi(WizardText(116)), "\\"));
    std::vector<std::string> cards;
    if (link.EnumStorageCards(cards))
      for (const std::string& card : cards) now.push_back(DeviceStore(0, card, card));
  }
  // Cards in the PC's own readers take the files as they would lie on the device's card.
  for (std::string root = FirstDriveOfType(DRIVE_REMOVABLE); !root.empty();
       root = NextDriveOfType(root, DRIVE_REMOVABLE)) {
    std::string upper = root;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    now.push_back({1, upper, GetDiskFreeKB(upper)});
  }
  if (now != targets) {
    targets = now;
    PostMessage(UM_TARGETS_CHANGED);
  }
}

void CStepInstallPDA::OnTargetsChanged() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  std::wstring select = combo_.GetCurrentText();
  combo_.Clear();
  unsigned long largest = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const DataTarget& t = targets[i];
    if (t.freeKB == 0 && !t.sizeUnknown) continue;
    const std::wstring size = t.sizeUnknown ? WizardText(IDS_SIZE_UNKNOWN) : platform::AnsiToWide(FormatSize(t.freeKB));
    const std::wstring text = platform::AnsiToWide(t.name) + L" (" + size + L")";
    combo_.AddItem(text, i);
    // A store of unknown size is offered, but never proposed for being the largest.
    if (!t.sizeUnknown && t.freeKB > largest) {
      largest = t.freeKB;
      select = text;
    }
  }
  if (combo_.Count() > 0) combo_.SelectText(select);
  const bool any = combo_.Count() > 0;
  sheet.SetWizardButtons(PSWIZB_BACK | (any ? PSWIZB_NEXT : 0));
  for (int id : {1004, 1007, 1011}) GetDlgItem(id)->EnableWindow(any);
}

void CStepInstallPDA::OnDeviceState(bool connected) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  if (linkState == 1) return;
  const bool any = combo_.Count() > 0 || !doc.UsesMemoryCard();
  // A drive of the PC can take the card's files without a device.
  const bool canStart = doc.UsesMemoryCard() ? combo_.Count() > 0 : connected;
  sheet.SetWizardButtons(PSWIZB_BACK | (canStart ? PSWIZB_NEXT : 0));
  GetDlgItem(1010)->EnableWindow(connected);
  for (int id : {1004, 1007, 1011}) GetDlgItem(id)->EnableWindow(any);
  device_.SetText(connected ? platform::AnsiToWide(doc.ArchitectureName()) : std::wstring());
}

LRESULT CStepInstallPDA::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_DEVICE_STATE: OnDeviceState(wParam != 0); return 0;
    case UM_TARGETS_CHANGED: OnTargetsChanged(); return 0;
    case UM_START_LINK:
      if (linkThread_.joinable()) return 0;
      sheet.SetWizardButtons(PSWIZB_BACK);
      running = true;
      // The lowest priority: the link is polled in the background of the user's work.
      if (!linkThread_.Start([this] { LinkThreadProc(); }, THREAD_PRIORITY_LOWEST)) {
        running = false;
        DLOG_INFO("creating rapi thread failed.");
      }
      return 0;
    case WM_SETCURSOR:
      if (linkState == 1) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    default: break;
  }
  return CInstallPage::WindowProc(message, wParam, lParam);
}

LRESULT CStepInstallPDA::OnWizardNext() {
  if (!StartInstall()) return -1;
  doc.installFailed = false;
  doc.pdaInstalled = true;
  return 0;
}

bool CStepInstallPDA::ChooseTarget(std::string& cardFolder, bool& toDevice) {
  cardFolder.clear();
  toDevice = true;
  if (!doc.UsesMemoryCard()) return true;
  // The chosen entry by its name, the combo's text without the size: the list may have
  // changed since the combo was filled.
  std::wstring text = combo_.GetCurrentText();
  if (const size_t size = text.rfind(L" ("); size != std::wstring::npos) text.erase(size);
  const std::string name = platform::WideToAnsi(text);
  for (const DataTarget& target : targets) {
    if (target.name != name) continue;
    cardFolder = target.kind == 2 ? "\\" : target.name;
    toDevice = target.kind != 1;
    return true;
  }
  return false;  // no target, or it has gone since
}

bool CStepInstallPDA::StartInstall() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  startedForConnection_ = true;
  std::string card;
  bool toDevice = true;
  if (!ChooseTarget(card, toDevice)) {
    DLOG_INFO("data target gone, install not started");
    CInstDoc::ShowError({0, "The chosen data target is no longer there; nothing was installed. Choose a data target "
                            "and press Install again."},
                        m_hWnd);
    return false;
  }
  if (toDevice && !monitor_.DeviceUp()) {
    DLOG_INFO("device gone, install not started");
    CInstDoc::ShowError({0, kDeviceGone}, m_hWnd);
    return false;
  }
  PdaInstall install(doc, link);
  bool appRunning = false;
  try {
    appRunning = !doc.keyFilePDA.empty() && install.IsAppRunning(doc.keyFilePDA);
  } catch (const CInstDoc::INST_ERROR& error) {
    // The device went between the page's last look and the press: it can no longer tell
    // its folders, so nothing is started; the next pass shows it as gone.
    DLOG_ERROR("device gone, install not started: %s", error.text.c_str());
    CInstDoc::ShowError({error.code, std::string(kDeviceGone) + "\n" + error.text}, m_hWnd);
    return false;
  }
  if (appRunning) {
    DLOG_INFO("%s runs on the device, install not started", doc.keyFilePDA.c_str());
    AfxMessageBox(WizardText(118, platform::AnsiToWide(doc.keyFilePDA)).c_str(), MB_OK);
    return false;
  }
  linkState = 1;
  HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  sheet.SetWizardButtons(0);
  CProgressCtrl bar;
  bar.Attach(GetDlgItem(1004)->m_hWnd);
  PageProgress progress(&bar, GetDlgItem(1007), sheet.GetDlgItem(IDCANCEL));
  bool done = false;
  try {
    done = install.InstallPDA(progress, card, toDevice);
  } catch (const CInstDoc::INST_ERROR& error) {
    CInstDoc::ShowError(error, m_hWnd);
  }
  bar.Detach();
  doc.installFailed = !done;
  linkState = 2;
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  ::SetCursor(before);
  return done;
}

BOOL CStepInstallPDA::OnQueryCancel() {
  if (linkState == 1) return AfxMessageBox(WizardText(111).c_str(), MB_YESNO) == IDYES;
  return TRUE;
}
