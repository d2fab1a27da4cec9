#include "PDA/qv_connect/src/zan/zs1_interface.h"

namespace {
const DriverRow kRow = {L"ZS1", L"Version 1.00", L"Keltrom Computer GmbH", 0xE003, 2, kBaud9600, 1, 1,
                        997, 40, 20, 6000, 12, -1, {1, 1, 1, 0}, L"prg"};
}

CZS1Interface::CZS1Interface() : CDriverWithoutProtocol(L"ZS1", kRow) {}
