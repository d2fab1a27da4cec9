// The program's string table: the texts that pSorvane loads by number (its language name,
// the device names that are not brand names, the info boxes' titles and states, the
// memory error of the start-up). Registered once, before the main window is made.
#pragma once

void RegisterProgramStrings();
