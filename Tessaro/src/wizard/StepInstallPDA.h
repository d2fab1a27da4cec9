// The device install page: a worker thread watches the link to the Pocket PC, prepares a
// device as it comes, lists the data targets and starts the install once per connection.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Tessaro/src/actions/PdaLink.h"
#include "Tessaro/src/wizard/ImageButton.h"
#include "Tessaro/src/wizard/InstallCombo.h"
#include "Tessaro/src/wizard/InstallSheet.h"
#include "Tessaro/src/wizard/PageThread.h"

struct DataTarget {
  int kind = 0;  // 0 storage card in the device, 1 removable drive of the PC, 2 device main memory
  std::string name;
  unsigned long freeKB = 0;
  bool sizeUnknown = false;  // the device could not tell its free space
  bool operator==(const DataTarget&) const = default;
};

// "%d KB", "%.2f MB" or "%.2f GB" of a size in KB.
std::string FormatSize(unsigned long kb);

class CStepInstallPDA : public CInstallPage {
 public:
  CStepInstallPDA(CInstallSheet& sheet, CInstDoc& doc);
  ~CStepInstallPDA() override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnQueryCancel() override;

  int LinkState() const { return linkState; }
  CImageButton& Picture() { return picture_; }
  CLinkLabel& DeviceLabel() { return device_; }
  int LinkThreadPriority() const { return linkThread_.Priority(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LinkThreadProc();
  void LinkPass();
  void BuildTargets(bool connected);
  // A store of the device as a data target, its free space from the device's helper.
  DataTarget DeviceStore(int kind, const std::string& name, const std::string& store) const;
  void StopLinkThread();
  bool StartInstall();
  // The card folder and whether the run goes to the device, from the chosen data target;
  // false when none is chosen or it has gone.
  bool ChooseTarget(std::string& cardFolder, bool& toDevice);
  void OnTargetsChanged();
  void OnDeviceState(bool connected);

  CPdaLink link;
  PdaConnectionMonitor monitor_{link};
  std::atomic<int> linkState{-1};
  std::vector<DataTarget> targets;
  std::atomic<bool> running{false};
  // Set once the install was started (or offered) for the device now connected; cleared
  // when it goes. A refused start waits for the user instead of coming back every pass.
  std::atomic<bool> startedForConnection_{false};
  PageThread linkThread_;
  std::recursive_mutex lock;
  CInstallCombo combo_;
  CImageButton picture_;
  CLinkLabel device_;
};
