/*
 * Creates the position-source registry once and clears the pointer on deletion, so it can be
 * created again.
 */
#include "pocket/app/position_bridge.h"

#include "pocket/position/pos_source.h"

void CreatePositionSourceRegistry() {
  if (pgPosSource == nullptr) pgPosSource = new CPosSource();
}

void DeletePositionSourceRegistry() {
  delete pgPosSource;
  pgPosSource = nullptr;
}
