// The demo's pages of property sheets, the wizard, the command bar and popup menus.
#pragma once

#include <filesystem>

#include "host/headless.h"

// Runs them (headless: scripted, with screenshots into `folder`); answers the number of
// pictures missing or runs that did not end as scripted.
int RunSheetDemoPages(platform::host::HeadlessHost* headless, const std::filesystem::path& folder);
