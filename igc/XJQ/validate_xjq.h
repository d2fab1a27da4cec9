// The validation entry of the library: opens the reader, checks the A record and hands the
// file to the validator of its recorder family.
#pragma once

#include "igc/XJQ/tstring.h"

// The library's own revision, also compared with the minimum revision a file demands.
inline constexpr char kOwnRevision[] = "0622X";

// Returns normally when the file is genuine, having added warning lines to the list; raises a
// tString with the reason otherwise.
void ValidateXJQ(const char* fileName, tVector<tString>& warnings);
