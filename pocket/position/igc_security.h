// The G records: one MD5 digest per block of up to 500 A, H, C and B lines, each line's
// bytes without its line end, concatenated. L and G lines and empty lines are not covered.
// Lines are read as a byte stream of at most 511 bytes per read.
#pragma once
#include <string>
#include <vector>

#include "base/cstring.h"

inline constexpr int kIgcLinesPerDigest = 500;
inline constexpr int kIgcMaxLineRead = 511;

// Digests (32 upper-case hex digits each) of a file's bytes; FALSE when the file cannot
// be opened or a read fails.
BOOL ComputeIgcDigests(const CString& path, std::vector<std::string>& digests);
// The same over bytes in memory.
std::vector<std::string> ComputeIgcDigestsOf(const std::string& bytes);
