#include "pocket/app/position_bridge.h"

void CreatePositionSourceRegistry() {}
void DeletePositionSourceRegistry() {}
