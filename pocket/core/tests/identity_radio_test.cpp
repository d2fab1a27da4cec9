#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core_fixture.h"
#include "kernel/device_identity.h"
#include "kernel/registry.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/gps_radio.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/shared_helpers.h"

namespace {

class IdentityTest : public coretest::DeviceTest {
 protected:
  void TearDown() override {
    platform::SetDeviceIdForTests(nullptr, 0);
    platform::SetDeviceIdFailureForTests(false);
    coretest::DeviceTest::TearDown();
  }
};

TEST_F(IdentityTest, StableIdentityFromTheDevice) {
  BYTE out[256];
  DWORD n = 0;
  ASSERT_TRUE(KernelIoControl(IOCTL_HAL_GET_DEVICEID, nullptr, 0, out, sizeof out, &n));
  EXPECT_GE(n, 38u);
  const CString id = GetDeviceId();
  EXPECT_EQ(id.GetLength(), 17);
  EXPECT_EQ(GetDeviceId(), id);  // the same at every start
  EXPECT_NE(LogText().find("I:   CPU-ID: Return=1, iNumOut=" + std::to_string(n) + ", ID="), std::string::npos);
  EXPECT_FALSE(KernelIoControl(IOCTL_HAL_GET_DEVICEID, nullptr, 0, out, 4, &n));
  EXPECT_FALSE(KernelIoControl(0x1234, nullptr, 0, out, sizeof out, &n));
}

TEST_F(IdentityTest, IdentityPiecesComeFromTheirHexPositions) {
  BYTE bytes[40];
  for (int i = 0; i < 40; ++i) bytes[i] = BYTE(i);
  platform::SetDeviceIdForTests(bytes, sizeof bytes);
  // Hex text "000102...": positions 40-41 = byte 20, 45-53 from the middle of byte 22,
  // 70-75 = bytes 35 to 37.
  EXPECT_EQ(GetDeviceId(), CString(L"14" L"61718191A" L"232425"));
  coretest::WriteBytes(root_ / "device.conf",
                       std::string("card=Storage Card\ndeviceid=").append(76, 'a').append("\n"));
  platform::SetDeviceIdForTests(nullptr, 0);
  EXPECT_EQ(GetDeviceId(), CString(L"AA" L"AAAAAAAAA" L"AAAAAA"));
}

TEST_F(IdentityTest, FailedCallGivesRandomIdentityWithMarker) {
  platform::SetDeviceIdFailureForTests(true);
  const CString id = GetDeviceId();
  EXPECT_EQ(id.Right(12), CString(L" (PPC 2002?)"));
  EXPECT_EQ(id.GetLength(), 17 + 12);
}

TEST(LoggerId, DerivedFromTheIdentity) {
  const CString id = GetIgcLoggerIdFor(L"ABCDEFGHIJ");
  ASSERT_EQ(id.GetLength(), 3);
  for (int i = 0; i < 3; ++i) {
    const wchar_t c = id.GetAt(i);
    EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z'));
  }
  // Only the XOR within each class of positions modulo 4 counts.
  EXPECT_EQ(GetIgcLoggerIdFor(L"EBCDAFGHIJ"), id);
  EXPECT_NE(GetIgcLoggerIdFor(L"BACDEFGHIJ"), id);
  gDeviceId = L"Not_yet_acquired";
  EXPECT_EQ(GetIgcLoggerId(), GetIgcLoggerIdFor(L"Not_yet_acquired"));
  // Never "xxx", over many identities.
  for (int i = 0; i < 20000; ++i) {
    CString other;
    other.Format(L"%08X", i);
    EXPECT_NE(GetIgcLoggerIdFor(other), CString(L"xxx"));
  }
}

TEST(IgcText, TimesAndCoordinates) {
  EXPECT_EQ(FormatIgcTime(86399), CString(L"235959"));
  EXPECT_EQ(FormatIgcTime(90061), CString(L"010101"));
  EXPECT_EQ(ToIgcCoordinate(L"48 30.000' N"), CString(L"4830000N"));
  EXPECT_EQ(ToIgcCoordinate(L"011 15.000' W"), CString(L"01115000W"));
  const int s = GetSecondsOfDay();
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 86400);
}

TEST(SharedHelpers, FaiTriangles) {
  struct Case {
    float a, b, c;
    bool fai;
  } cases[] = {{28, 36, 36, true},       {27.9f, 36.05f, 36.05f, false}, {125, 200, 175, true},
               {130, 230, 140, false},   {200, 200, 200, true},           {100, 300, 350, false}};
  for (const Case& c : cases) EXPECT_EQ(bool(IsFaiTriangle(c.a, c.b, c.c)), c.fai) << c.a << " " << c.b << " " << c.c;
}

TEST(SharedHelpers, IgcDateCodeBufferCopyAndColours) {
  tm t{};
  t.tm_year = 109, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 12, t.tm_isdst = -1;
  EXPECT_EQ(FormatIgcDateCode(mktime(&t)), CString(L"9cv"));
  t.tm_year = 110, t.tm_mon = 0, t.tm_mday = 1;
  EXPECT_EQ(FormatIgcDateCode(mktime(&t)), CString(L"011"));
  wchar_t buffer[31];
  for (wchar_t& c : buffer) c = L'#';
  CopyToBuffer(buffer, CString(L'x', 40), 31);
  EXPECT_EQ(std::wstring(buffer), std::wstring(30, L'x'));
  const StateColors grey = ArrivalStateColors(2, -100, 200);
  EXPECT_EQ(grey.background, RGB(128, 128, 128));
  EXPECT_EQ(ArrivalStateColors(0x100, -1, 200).background, RGB(255, 0, 0));  // only the low byte is the kind
  EXPECT_EQ(ArrivalStateColors(1, 100, 200).background, RGB(255, 255, 0));
  EXPECT_EQ(ArrivalStateColors(1, 100, 200).text, RGB(0, 0, 0));
  EXPECT_EQ(ArrivalStateColors(0, 200, 200).background, RGB(0, 255, 0));
}

TEST(Nmea, ChecksumAppended) {
  CString sentence;
  sentence.Format(L"$PSRF100,1,%d,8,1,0", 4800);
  unsigned x = 0;
  for (const char* p = "PSRF100,1,4800,8,1,0"; *p; ++p) x ^= unsigned(*p);
  BYTE buffer[64];
  const int n = AppendNmeaChecksum(buffer, sentence);
  char expected[64];
  std::snprintf(expected, sizeof expected, "$PSRF100,1,4800,8,1,0*%02X\r\n", x);
  EXPECT_EQ(n, int(std::strlen(expected)));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(n)), expected);
}

class BluetoothTest : public coretest::DeviceTest {
 protected:
  void SetUp() override {
    coretest::DeviceTest::SetUp();
    igBtSavedPort = 0;
    igComPort = 3;
  }
  void TearDown() override {
    igComPort = 1;
    igBtSavedPort = 0;
    coretest::DeviceTest::TearDown();
  }
  static CString KeyOf(int port) {
    CString k;
    k.Format(L"SOFTWARE\\Widcomm\\BtConfig\\Autoconnect\\%04d", port);
    return k;
  }
  void Make(int port, const DWORD* value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, KeyOf(port), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value) RegSetValueEx(key, L"BtBrowserEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), 4);
    RegCloseKey(key);
  }
  // -1: no key, -2: no value.
  long Value(int port) {
    HKEY key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, KeyOf(port), 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD v = 0, size = 4, type = 0;
    const LONG r = RegQueryValueEx(key, L"BtBrowserEnabled", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? long(v) : -2;
  }
};

TEST_F(BluetoothTest, SwitchOffAndRestoreTheManager) {
  const DWORD on = 1;
  Make(3, &on);
  SwitchBtAutoconnect(0);
  EXPECT_EQ(Value(3), 0);
  EXPECT_EQ(igBtSavedPort, 3);
  SwitchBtAutoconnect(1);
  EXPECT_EQ(Value(3), 1);
  EXPECT_NE(LogText().find("I: Bluetooth Manager has just beed switched OFF for COM3\r\n"), std::string::npos);
  EXPECT_NE(LogText().find("I: Bluetooth Manager was switched ON for COM3.\r\n"), std::string::npos);
}

TEST_F(BluetoothTest, NothingSwitchedOffIsNeverSwitchedOn) {
  const DWORD off = 0;
  Make(3, &off);
  SwitchBtAutoconnect(0);
  EXPECT_EQ(igBtSavedPort, 0);
  SwitchBtAutoconnect(1);
  EXPECT_EQ(Value(3), 0);
  SwitchBtAutoconnect(1);  // a restore without a switch-off does nothing
  EXPECT_EQ(LogText(), "");
}

TEST_F(BluetoothTest, MissingKeyOrValueStaysMissing) {
  SwitchBtAutoconnect(0);
  EXPECT_EQ(Value(3), -1);
  Make(3, nullptr);
  SwitchBtAutoconnect(0);
  EXPECT_EQ(Value(3), -2);  // no value is created
  EXPECT_EQ(igBtSavedPort, 0);
}

TEST_F(BluetoothTest, HighPortsAreRestoredToo) {
  igComPort = 17;
  const DWORD on = 1;
  Make(17, &on);
  SwitchBtAutoconnect(0);
  EXPECT_EQ(Value(17), 0);
  SwitchBtAutoconnect(1);
  EXPECT_EQ(Value(17), 1);
}

}  // namespace

#include "pocket/core/settings_names.h"
#include "pocket/core/text_format.h"

namespace {

TEST(SettingsNames, DialogNamesAreTheCoreVariables) {
  gGpsComPort = 9;
  EXPECT_EQ(igComPort, 9);
  gAirspaceYellowHeight = 123.0f;
  EXPECT_EQ(fgArrivalMargin, 123.0f);
  ResetSettingsDefaults();
  EXPECT_EQ(gGpsComPort, 1);
  EXPECT_EQ(gUnitFactor[6], 3.28);
  EXPECT_STREQ(gUnitName[10], L"100f/m");
  EXPECT_EQ(gUnitChoiceTable[3][3], 14);
}

}  // namespace
