#include "PDA/qv_connect/src/vl/vl_interface.h"

namespace {
const DriverRow kRow = {L"Volkslogger", L"Version 2.00", L"Garrecht Avionik GmbH", 0x3F, 62, kBaud115200, -1, 1,
                        500, 25, 10, 0, 6, 14, {1, 1, 1, 1}, L""};
}

CVLInterface::CVLInterface() : CDriverWithoutProtocol(L"GCS", kRow) {}
