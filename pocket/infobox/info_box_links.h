// Connects the display (in the map module, below this one) to the info boxes: start-up
// calls InstallInfoBoxLinks before it creates pgDisplay, so that the display's constructor
// makes the thirty boxes and its info-box operations reach them and the five layouts.
#pragma once

void InstallInfoBoxLinks();

// Which kinds each mode of operation (igOperationMode 0..3) offers: 1 shown, 0 hidden.
extern const int gThumbVisibility[30][4];
