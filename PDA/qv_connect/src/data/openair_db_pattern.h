// The pattern that splits a DB record's text into the two coordinates of an arc.
#pragma once

#include <array>
#include <string>

// Latitude and longitude texts of the start and the end point; false when the text does
// not hold two coordinate pairs.
bool SplitArcCoordinates(const std::wstring& text, std::array<std::wstring, 4>& parts);
