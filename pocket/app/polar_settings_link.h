// The application's link between the settings file and the glider polar object.
#pragma once

// Installs it; the settings file then loads and saves the glider, MacCready, take-off
// mass, bugs, safety altitude and best-glide altitude limit of pgPolar.
void InstallPolarSettingsLink();
