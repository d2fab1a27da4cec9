// KLMN/F files as a recorder of the family writes them: the LXJQT check byte from its
// function and the G record from the validator's own computation with the comparison off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "igc/XJQ/klmnf_time.h"

using Records = std::vector<std::string>;

// Writes the records with CR LF line ends.
void WriteRecords(const std::string& path, const Records& records);
// The LXJQT record for a UTC correction, with the check byte of the flight's start.
std::string LxjqtRecord(const KDateTime& local, int32_t correction);
// The records with their G record as the recorder computes it (left as it is when the
// records break a rule before the G record). path is a scratch file.
Records Signed(const std::string& path, Records records);

inline const KDateTime kLocalStart{{17, 8, 26}, {11, 1, 35}};
// A standard-barograph flight and a miniature-barograph flight with a declaration, both
// with G records still to be computed.
Records StandardFlight();
Records MiniatureFlight();

// A scratch file of this test process (test programs run side by side), removed at exit.
std::string ScratchFile(const std::string& name);
