// A scratch device, the headless host, the drawing tools and the live flight objects
// (polar, wind store, Quennet, position source, the display with its info boxes) that the
// utility dialogs act on; taps in dialog units; screenshots into "shots/".
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/sound.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/wind_store.h"
#include "pocket/infobox/info_box_links.h"
#include "pocket/map/display.h"
#include "pocket/map/display_links.h"
#include "pocket/position/pos_source.h"

namespace utiltest {

namespace fs = std::filesystem;

inline std::vector<std::wstring>& Messages() {
  static std::vector<std::wstring> texts;
  return texts;
}

class UtilityDialogTest : public coretest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ResetSettingsDefaults();
    Messages().clear();
    SetCoreMessageHandler([](const CString& text, UINT) {
      Messages().push_back(text.Str());
      return kIdOk;
    });
    platform::host::HeadlessOptions options;
    options.screenshotFolder = fs::current_path() / "shots";
    fs::create_directories(options.screenshotFolder);
    host_ = std::make_unique<platform::host::HeadlessHost>(options);
    CreateGlobalPensAndBrushes();
    CreateFixedFonts();
    igPolarTypeCount = kPolarTypeCount;
    pgPolar = polar_ = new CPolar();
    polar_->LoadBuiltin(L"ASH 26E");
    pgWind = wind_ = new CWind();
    pgQuennet = quennet_ = new CQuennet();
    quennet_->Reset();
    pgPosSource = source_ = new CPosSource();
    InstallInfoBoxLinks();
    pgDisplay = display_ = new CDisplay(nullptr, 240, 320);
  }
  void TearDown() override {
    pgDisplay = nullptr;
    delete display_;
    SetDisplayLinks(nullptr);
    pgPosSource = nullptr;
    delete source_;
    pgQuennet = nullptr;
    delete quennet_;
    pgWind = nullptr;
    delete wind_;
    pgPolar = nullptr;
    delete polar_;
    host_.reset();
    SetCoreMessageHandler(nullptr);
    DeviceTest::TearDown();
  }

  // Screen pixels of a rectangle in dialog units (the page fills the 240 x 320 screen).
  static RECT Pixels(RECT units) {
    MapDialogRect(nullptr, &units);
    return units;
  }
  // A script line that taps the middle of a control given in dialog units (x, y, w, h).
  static std::string TapUnits(int x, int y, int w, int h) {
    const RECT r = Pixels(RECT{x, y, x + w, y + h});
    return "tap " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) + "\n";
  }
  void Run(const std::string& script) { ASSERT_TRUE(host_->Script(script)); }

  std::unique_ptr<platform::host::HeadlessHost> host_;
  CPolar* polar_ = nullptr;
  CWind* wind_ = nullptr;
  CQuennet* quennet_ = nullptr;
  CPosSource* source_ = nullptr;
  CDisplay* display_ = nullptr;
};

}  // namespace utiltest
