// The main-menu entries that open the utility dialogs: each runs its dialog modally and
// answers the run's result.
#pragma once

int MenuWind();              // 4
int MenuMacCready();         // 6
int MenuInfo();              // 8
int MenuPolar();             // 9
int MenuIgcFiles();          // 12, when no replay runs
int MenuQuennet();           // 55
int MenuFlarm();             // 56
int MenuClimbMaximizer();    // 58
