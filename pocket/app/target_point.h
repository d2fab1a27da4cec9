// Main-menu entries that step the target point of the flown task.
#pragma once

int MenuNextTaskPoint();      // 48: after the last point back to the first
int MenuPreviousTaskPoint();  // 49: from the first to the last
