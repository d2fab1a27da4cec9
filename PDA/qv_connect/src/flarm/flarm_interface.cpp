#include "PDA/qv_connect/src/flarm/flarm_interface.h"

namespace {
const DriverRow kRow = {L"FLARM", L"Version 1.00", L"Keltrom Computer GmbH", 0x3C, 31, kBaud19200, 1, 0,
                        -1, -1, -1, 0, -1, -1, {1, 1, 1, 0}, L""};
}

CFLARMInterface::CFLARMInterface() : CDriverWithoutProtocol(L"", kRow) {}
