// The program's icon: icon group resource 128, drawn in code at 32 and 16 pixels.
#pragma once

constexpr unsigned kQvProgramIcon = 128;
// Registers icon 128 among the program's resources (once; later calls do nothing).
void RegisterQvProgramIcon();
