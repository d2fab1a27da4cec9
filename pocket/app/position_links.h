// The application's forwarding for the position layer: what the sentence parsers and the
// position thread reach (IPositionPeers), what the fix store reaches (CFixStoreLinks), the
// users of fix indices (optimisation rows, task checker) and the flight recorder's links.
#pragma once
#include "base/cstring.h"

void InstallPositionLinks();

// The IGC file to replay once the navigation data are loaded (a device path; empty: none).
extern CString sgStartupReplay;
// Starts that replay, if one was named.
void StartStartupReplay();
