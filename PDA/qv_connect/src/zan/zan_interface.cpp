#include "PDA/qv_connect/src/zan/zan_interface.h"

namespace {
const DriverRow kRow = {L"GP940/941", L"Version 1.00", L"Keltrom Computer GmbH", 0x3C, 2, kBaud9600, 1, 1,
                        997, 40, 20, 0, 12, -1, {1, 1, 1, 0}, L""};
}

CZANInterface::CZANInterface() : CDriverWithoutProtocol(L"ZAN", kRow) {}
