// The goal memory's details of the current task's current point, drawn once into an
// off-screen picture that the dialog then only scrolls: name, glide path with its MacCready
// and speed, frequency, runway and its length, elevation, remarks, ICAO code, the pilot's
// own position code, distance, bearing, coordinates, and a small picture of the goal with
// its runway, the wind and the glider's approach.
#pragma once
#include "base/cstring.h"
#include "gdi/cdc.h"

// The off-screen picture the details are drawn into once and scrolled over.
inline constexpr int kGoalDetailsWidth = 256;
inline constexpr int kGoalDetailsHeight = 320;

// Draws into `dc` from (0, 0), `width` pixels wide, on a white ground of width x height;
// the title (an assign or erase prompt) in red first when not empty. Returns the size the
// drawing used, at most width - 1 and height - 1.
SIZE DrawGoalDetails(CDC& dc, int width, int height, const CString& title);
