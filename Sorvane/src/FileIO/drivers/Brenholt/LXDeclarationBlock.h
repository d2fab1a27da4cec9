// The flight declaration in the LX loggers' 348-byte block and 9-byte class block, from and
// to the host's declaration object. The block holds at most 12 points: a longer route is
// refused both ways rather than written past the block or read from beyond it.
#pragma once

#include <ctime>

#include "PDA/qv_connect/src/lx/lx_records.h"
#include "Sorvane/src/FileIO/FlightObjects.h"

// False (blocks unspecified) when the route has more than 12 points to write.
bool BuildDeclarationBlock(const CDeclObject& decl, const std::tm& today, BYTE block[kLXDeclarationSize],
                           BYTE classBlock[kLXClassSize]);
// False (declaration untouched) when the count byte announces more than 12 points.
bool ParseDeclarationBlock(const BYTE block[kLXDeclarationSize], const BYTE classBlock[kLXClassSize],
                           CDeclObject& decl);
