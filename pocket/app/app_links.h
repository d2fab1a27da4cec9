// The application's side of the links through which the flight, position and map layers
// reach what lies above them. Installed once at start-up, before any worker thread runs.
#pragma once

void InstallApplicationLinks();
// The start-up window that receives the loading counters (null: none).
void SetStartupCountWindow(void* window);
void* StartupCountWindow();
