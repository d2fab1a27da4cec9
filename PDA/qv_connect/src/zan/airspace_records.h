// The airspace records that the ZS1 export reads: the data library's, which its OpenAir
// reader fills.
#pragma once

#include "PDA/qv_connect/src/data/airspace_record.h"
