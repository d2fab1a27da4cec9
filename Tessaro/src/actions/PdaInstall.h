// The device side of an install run: through the remote link, deletes, copies with the
// copy modes, shortcuts, registry values, custom-install calls and Today items of the
// document's device lists; or, with a card in a PC card reader as the data target, the
// device copies onto that card. Refuses to start while the program the document names as
// the device's key program runs.
#pragma once

#include <string>
#include <vector>

#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/actions/InstallProgress.h"
#include "Tessaro/src/actions/PdaLink.h"

class PdaInstall {
 public:
  static constexpr const char* kHelperName = "installHelper.dll";
  static constexpr const char* kTodayKey = "Software\\Microsoft\\Today\\Items\\";

  PdaInstall(CInstDoc& document, CPdaLink& link) : doc_(document), link_(link) {}

  // Once per connection: copies the support library to the device and records the free
  // memory of every store. Throws CInstDoc::INST_ERROR when the library cannot be copied.
  void preparePDASetup(InstallProgress* progress);
  // cardFolder: "\" (main memory), a card folder of the device, or a PC drive root with
  // toDevice false. False after an error was shown, or when the key program runs.
  bool InstallPDA(InstallProgress& progress, const std::string& cardFolder, bool toDevice);

  void DeleteFilesPDA(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void CopyFilesPDA(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void shortCutsPDA(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void SetRegistryPDA(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void CustomInstallPDA(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void CreateTodayItems(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  void CreateTodayItem(const std::string& name, const std::string& devicePath, const std::string& pcPath,
                       InstallProgress& progress);
  void CopyToMemoryCard(const std::vector<InstallAction>& list, InstallProgress& progress, const std::string& card);
  bool IsAppRunning(const std::string& program);

  // The device path of the support library.
  std::string HelperPath();
  // The pause that lets the device's Today screen let go of an item's library.
  void SetTodayPause(DWORD ms) { todayPauseMs_ = ms; }

 private:
  // Whether the document has device copy actions (only those for the card: `cardOnly`),
  // whatever the device they are meant for.
  bool AsksForCopies(bool cardOnly) const;
  void RecordFreeMemory(const std::string& store);
  void Progress(const std::vector<InstallAction>& list, InstallProgress& progress);

  CInstDoc& doc_;
  CPdaLink& link_;
  DWORD todayPauseMs_ = 2000;
};
