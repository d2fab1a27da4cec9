// The position input as the application wires it: the position-source registry that the
// frame owns.
#pragma once

void CreatePositionSourceRegistry();
void DeletePositionSourceRegistry();
