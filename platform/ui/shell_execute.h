// Opening a document or address with the desktop's handler, as the controls' web and mail
// links do. Every request is recorded, so tests see what would have been opened; the
// default opener hands only web ("http:", "https:") and mail ("mailto:") addresses to the
// desktop's opener program as a single argument (no shell ever sees the address), and only
// when a desktop session is there. Anything else answers SE_ERR_NOASSOC.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/window_api.h"

#define SE_ERR_NOASSOC 31

// Natively an HINSTANCE above 32 on success, an error code (at most 32) on failure.
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int show);

namespace platform::ui {

struct ShellRequest {
  std::wstring verb;  // empty: the default verb
  std::wstring file;
  std::wstring parameters;
  int show = 0;
};

// The requests since the last ClearShellRequests, oldest first (the newest 64 are kept).
std::vector<ShellRequest> ShellRequests();
void ClearShellRequests();

// Replaces the opener (an empty function restores the default). It answers whether the
// request was opened.
void SetShellOpener(std::function<bool(const ShellRequest&)> opener);

}  // namespace platform::ui
