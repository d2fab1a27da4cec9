// The demo's pages of the folder dialog, the file icons and a modeless dialog.
#pragma once

#include <filesystem>

#include "host/headless.h"

// Runs them on a small demo device folder (headless: scripted, with screenshots into
// `folder`); answers the number of pictures missing or runs that did not end as scripted.
int RunShellDemoPages(platform::host::HeadlessHost* headless, const std::filesystem::path& folder);
