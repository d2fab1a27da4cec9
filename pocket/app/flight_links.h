// The application's side of the links of the flight layer that reach the fix store, the
// task checker, the display and the info boxes: final glide and arrival, the wind store's
// screen switching, and the live values of the checklist texts.
#pragma once

void InstallFlightLinks();
// The wind store's fix source and display link, the thermal store's fix source.
void ConnectWindStores();
