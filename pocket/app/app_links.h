// The program's composition root: the one place that installs the application's side of
// every link through which the flight, position, map and settings layers reach what lies
// above them (app_links.cpp, flight_links.cpp, position_links.cpp, polar_settings_link.cpp,
// the info-box module's links). A lower layer that uses a link nobody installed reports it
// (pocket/core/link_report.h).
#pragma once

// Installs every link. Called first in the view's creation, before any global object is
// made; the links reach the objects through their globals, so they may come first.
void InstallApplicationLinks();
// Connects the objects that keep their own link pointers (the wind and thermal stores)
// once they exist, before any worker thread runs.
void ConnectFlightObjects();
// The start-up window that receives the loading counters (null: none).
void SetStartupCountWindow(void* window);
void* StartupCountWindow();
