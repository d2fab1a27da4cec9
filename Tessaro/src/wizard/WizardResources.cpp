#include "Tessaro/src/wizard/WizardResources.h"

#include <deque>

#include "Tessaro/src/LanguageManager.h"
#include "Tessaro/src/wizard/WizardArtwork.h"
#include "mfc/framework.h"
#include "ui/dialog.h"
#include "ui/resources.h"
#include "ui/richedit.h"
#include "ui/string_table.h"

namespace {

// The dialog whose items are being built: its texts come from the selected language.
UINT gBuilding = 0;
// The templates point at their texts; these own them for the run.
std::deque<std::wstring> gTexts;

LPCTSTR Keep(std::wstring text) { return gTexts.emplace_back(std::move(text)).c_str(); }

LPCTSTR Text(int id, LPCTSTR builtIn) {
  // The strip's "#131" names its bitmap and stays as it is.
  return id == 1020 ? builtIn : Keep(InstallerDialogText(gBuilding, id, builtIn));
}
DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, Text(id, text), id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}
DialogItemTemplate Hidden(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, Text(id, text), id, style, x, y, cx, cy};
}
// Page `id` with its caption in the selected language.
LPCTSTR Caption(UINT id, LPCTSTR builtIn) {
  gBuilding = id;
  return Keep(InstallerDialogText(id, 0, builtIn));
}

// Every page: the picture strip at the left edge and the headline.
std::vector<DialogItemTemplate> Frame(LPCTSTR headline, const std::vector<DialogItemTemplate>& rest) {
  std::vector<DialogItemTemplate> items{Item(WC_STATIC, L"#131", 1020, SS_BITMAP, 0, 0, 80, 210),
                                        Item(WC_STATIC, headline, 1005, SS_LEFT, 90, 8, 236, 16)};
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

// The licence agreement, the product's own text.
constexpr char kLicenceRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 "
    "{\\b Lizenzvertrag}\\par\\par "
    "Diese Software wird ohne jede Gew\\'e4hrleistung zur Verf\\'fcgung gestellt. "
    "Sie darf zur Flugvorbereitung und als Navigationshilfe genutzt werden; "
    "die Verantwortung f\\'fcr die Flugf\\'fchrung bleibt beim Piloten.\\par\\par "
    "Die Weitergabe der Installationsdateien ist nur unver\\'e4ndert erlaubt.\\par}";

// Pixels of a dialog-unit rectangle at the current dialog scale.
SIZE PixelsOf(short width, short height) {
  RECT r{0, 0, width, height};
  ::MapDialogRect(nullptr, &r);
  return SIZE{r.right, r.bottom};
}

}  // namespace

void RegisterWizardResources() {
  // The strip fills the left edge of a page; the handheld sits inside the 40 x 40 picture
  // button with room for its edge.
  const SIZE button = PixelsOf(40, 40);
  RegisterWizardArtwork(PixelsOf(80, 210), SIZE{button.cx - 8, button.cy - 8});
  const DWORD page = WS_CHILD | WS_VISIBLE;
  gTexts.clear();
  platform::ui::RegisterDialogTemplate(IDD_STEP_WELCOME, {page, 0, 0, 333, 210, Caption(IDD_STEP_WELCOME, L"[ProductName] Setup: Willkommen"),
      Frame(L"Willkommen zur [ProductName] Installation", {
          Item(WC_STATIC, L"Installationssprache:", 1012, SS_LEFT, 90, 120, 90, 10),
          Item(WC_COMBOBOX, L"", 1001, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 185, 118, 130, 60),
          Item(WC_STATIC, L"", 1013, SS_LEFT, 90, 134, 225, 10),
          Hidden(WC_STATIC, L"Zielsystem:", 1016, SS_LEFT, 90, 150, 90, 10),
          Hidden(WC_COMBOBOX, L"", 1015, CBS_DROPDOWNLIST | WS_TABSTOP, 185, 148, 130, 60)})});
  platform::ui::RegisterDialogTemplate(IDD_STEP_AGREEMENT, {page, 0, 0, 333, 210, Caption(IDD_STEP_AGREEMENT, L"[ProductName] Setup: Lizenzvertrag"),
      Frame(L"Lizenzvertrag", {
          Item(RICHEDIT_CLASS, L"", 1006, WS_BORDER | WS_VSCROLL | ES_MULTILINE, 90, 30, 236, 130),
          Item(WC_BUTTON, L"Ich akzeptiere den Lizenzvertrag &nicht.", 1002, BS_AUTORADIOBUTTON | WS_GROUP, 90, 168, 236, 12),
          Item(WC_BUTTON, L"Ich &akzeptiere den Lizenzvertrag.", 1003, BS_AUTORADIOBUTTON, 90, 184, 236, 12)})});
  platform::ui::RegisterDialogTemplate(IDD_STEP_SELECT_FOLDER, {page, 0, 0, 333, 210,
      Caption(IDD_STEP_SELECT_FOLDER, L"[ProductName] Setup: W\u00e4hlen Sie das Verzeichnis"),
      Frame(L"Zielordner", {
          Item(WC_EDIT, L"", 1000, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 90, 60, 210, 12),
          Item(WC_BUTTON, L"...", 1001, BS_PUSHBUTTON | WS_TABSTOP, 304, 60, 22, 12),
          Item(WC_BUTTON, L"Installation suchen.", 1002, BS_PUSHBUTTON | WS_TABSTOP, 90, 80, 100, 14)})});
  platform::ui::RegisterDialogTemplate(IDD_STEP_INSTALL_PC, {page, 0, 0, 333, 210,
      Caption(IDD_STEP_INSTALL_PC, L"[ProductName] Setup: Installation starten"),
      Frame(L"Aktualisieren des PCs", {
          Item(PROGRESS_CLASS, L"", 1004, WS_BORDER, 90, 120, 236, 12),
          Item(WC_STATIC, L"", 1007, SS_LEFT, 90, 136, 236, 20)})});
  platform::ui::RegisterDialogTemplate(IDD_STEP_INSTALL_PDA, {page, 0, 0, 333, 210,
      Caption(IDD_STEP_INSTALL_PDA, L"[ProductName] Setup: Installation PDA starten"),
      Frame(L"Aktualisieren des PDAs", {
          Item(WC_BUTTON, L"", 1010, BS_PUSHBUTTON, 90, 34, 40, 40),
          Item(WC_STATIC, L"-", 1017, SS_LEFT, 136, 50, 190, 10),
          Item(WC_STATIC, L"Datenziel:", 1492, SS_LEFT, 90, 90, 60, 10),
          Item(WC_COMBOBOX, L"", 1000, CBS_DROPDOWNLIST | WS_TABSTOP, 155, 88, 171, 60),
          Item(WC_STATIC, L"Installationsstatus:", 1011, SS_LEFT, 90, 112, 236, 10),
          Item(PROGRESS_CLASS, L"", 1004, WS_BORDER, 90, 124, 236, 12),
          Item(WC_STATIC, L"", 1007, SS_LEFT, 90, 140, 236, 20)})});
  platform::ui::RegisterDialogTemplate(IDD_STEP_FINISH, {page, 0, 0, 333, 210,
      Caption(IDD_STEP_FINISH, L"[ProductName] Setup: Installation abschlie\u00dfen"),
      Frame(L"[ProductName] wurde erfolgreich installiert.", {
          Item(WC_STATIC, L"", 1007, SS_LEFT, 90, 34, 236, 20),
          Item(WC_BUTTON, L"[ProductName] auf dem PC jetzt starten.", 1008, BS_AUTOCHECKBOX, 90, 60, 236, 12),
          Item(WC_BUTTON, L"[ProductName] auf dem PDA jetzt starten.", 1010, BS_AUTOCHECKBOX, 90, 76, 236, 12)})});
  platform::ui::RegisterStrings({
      {101, L"Inf&o \u00fcber Tessaro..."},
      {102, L"W\u00e4hlen Sie den Installationsordner."},
      {103, L"Installieren"},
      {104, L"L\u00f6sche Datei %s"},
      {105, L"Kopiere Datei %s"},
      {106, L"Die Installation von %s wurde erfolgreich abgeschlossen. Wollen Sie %s jetzt starten?"},
      {107, L"Lege Shortcut f\u00fcr %s an."},
      {108, L"Weiter"},
      {109, L"ActiveSync ist auf Ihrem Rechner nicht installiert, wird jedoch ben\u00f6tigt, um die Installation auf "
            L"dem PDA durchzuf\u00fchren. Installieren Sie ActiveSync und f\u00fchren Sie die Installation erneut aus. "
            L"ActiveSync finden Sie auf den Internetseiten des Herstellers von Windows."},
      {110, L"Kopiere Datei %s auf PDA"},
      {111, L"Ihr PDA wird gerade aktualisiert, wollen Sie die Installation trotzdem beenden?"},
      {112, L"Erzeuge Shortcut %s auf PDA."},
      {113, L"Die Anwendung %s ist nicht auf Ihrem Rechner installiert. Bitte f\u00fchren Sie die Installation der "
            L"Anwendung erneut bevor Sie dieses Update ausf\u00fchren."},
      {114, L"Die Datei\n\t%s existiert bereits, wollen Sie diese durch\n\t%s ersetzten?"},
      {115, L"Modifiziere INI Dateien"},
      {116, L"PDA Hauptspeicher"},
      {117, L"Erzeuge Registryeintr\u00e4ge %s auf PDA."},
      {118, L"Die zu installierende Anwendung (%s) l\u00e4uft auf Ihrem PDA. Bitte beenden Sie diese und starten Sie "
            L"die Installation erneut."},
      {119, L"Suche abbrechen"},
      {IDS_PARTLY_INSTALLED, L"[ProductName] wurde nur teilweise installiert."},
      {IDS_NOT_INSTALLED, L"[ProductName] wurde nicht installiert."},
      {IDS_PC_PART_INSTALLED, L"Der PC-Teil wurde installiert."},
      {IDS_PC_PART_NOT_INSTALLED, L"Der PC-Teil wurde nicht installiert."},
      {IDS_PDA_PART_INSTALLED, L"Der PDA-Teil wurde installiert."},
      {IDS_PDA_PART_NOT_INSTALLED, L"Der PDA-Teil wurde nicht installiert."},
      {IDS_SIZE_UNKNOWN, L"Gr\u00f6\u00dfe unbekannt"},
  });
  platform::ui::RegisterResource(IDR_LICENCE_RTF, L"RTF", kLicenceRtf, sizeof kLicenceRtf - 1);
}

std::wstring WizardText(UINT id) { return InstallerText(id); }

std::wstring WizardText(UINT id, const std::wstring& argument) {
  std::wstring text = WizardText(id);
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, argument);
  return text;
}
