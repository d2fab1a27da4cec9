/*
 * Gives the Volkslogger kit its serial line, pauses, progress and messages through one shared
 * object. The port number, progress pointer and quiet flag are plain state that later calls read,
 * so they have to be set before the kit runs. serial_open_port comes first: the other serial calls
 * here return 2 while the port is closed.
 */
#include "PDA/qv_connect/src/vl/vla_sys.h"

#include "PDA/qv_connect/src/common/busy_delay.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "base/ticks_time.h"
#include "ui/message_box.h"

VLA_SYS& VlaSystem() {
  static VLA_SYS system;
  return system;
}

int VLA_SYS::serial_open_port() {
  // An open port is kept as it is; a number given to set_port meanwhile takes effect at the next
  // open after a close.
  if (m_serial.IsOpen()) return 0;
  CString name;
  name.Format(L"COM%d:", m_port);
  QV_LOG_INFO(L"VLA_SYS::serial_open_port=%s\n", name.GetString());
  if (!m_serial.Open(m_port)) {
    QV_LOG_ERROR(L"open failed %d\n", static_cast<int>(m_serial.LastError()));
    return 2;
  }
  QV_LOG_INFO(L"VLAPI:serial_open_port created serial handle %d\n",
              static_cast<int>(reinterpret_cast<INT_PTR>(m_serial.Handle())));
  serial_set_baudrate(9600);
  return 0;
}

int VLA_SYS::serial_close_port() {
  if (!m_serial.IsOpen()) return 2;
  // Taken before Close because the second log line still names the handle.
  const int handle = static_cast<int>(reinterpret_cast<INT_PTR>(m_serial.Handle()));
  QV_LOG_INFO(L"VLA_SYS::serial_close_port: closing handle %d\n", handle);
  m_serial.Close();
  QV_LOG_INFO(L"VLA_SYS::serial_close_port: handle %d closed\n", handle);
  return 0;
}

int VLA_SYS::serial_set_baudrate(long baud) {
  QV_LOG_INFO(L"VLAPI:serial_set_baudrate %d\n", static_cast<int>(baud));
  if (!m_serial.IsOpen()) return 2;
  // Rates without a case below keep this code, and so does 9600 itself.
  int code = kBaud9600;
  switch (baud) {
    case 4800: code = kBaud4800; break;
    case 19200: code = kBaud19200; break;
    case 38400: code = kBaud38400; break;
    case 57600: code = kBaud57600; break;
    case 115200: code = kBaud115200; break;
    default: break;
  }
  if (!m_serial.Baudrate(code)) return 2;
  // A read returns at once with what is there.
  return m_serial.SetReadComTimeouts(-1, 0, 0) ? 0 : 2;
}

int VLA_SYS::serial_write_byte(uint8_t byte) { return serial_write_block(&byte, 1); }

int VLA_SYS::serial_write_block(const uint8_t* data, int count) {
  if (!m_serial.IsOpen() || m_serial.Write(data, static_cast<DWORD>(count)) < 0) {
    QV_LOG_ERROR(L"writing data to com port (ec=%d)\n", static_cast<int>(m_serial.LastError()));
    return 2;
  }
  return 0;
}

int VLA_SYS::serial_read_byte(uint8_t* byte) {
  if (!m_serial.IsOpen()) return 2;
  DWORD got = 0;
  // With the timeouts from serial_set_baudrate the read does not wait, so a caller that expects a
  // byte has to poll.
  m_serial.Read(byte, 1, false, &got);
  return got == 1 ? 0 : kNoByte;
}

int VLA_SYS::serial_flush() {
  if (!m_serial.IsOpen()) return 2;
  // Drops the bytes waiting in both directions; it does not wait for unsent ones to go out.
  PurgeComm(m_serial.Handle(), PURGE_TXCLEAR | PURGE_RXCLEAR);
  return 0;
}

void VLA_SYS::delay_ms(DWORD ms) { BusyDelay(ms); }

DWORD VLA_SYS::tick_count() { return GetTickCount(); }

bool VLA_SYS::user_cancelled() { return m_progress != nullptr && m_progress->IsCancelled(); }

void VLA_SYS::progress_show() {
  if (m_progress) m_progress->Show();
}

void VLA_SYS::progress_step() {
  if (m_progress) m_progress->StepIt();
}

void VLA_SYS::Show(int number, LPCTSTR text, LPCTSTR title) {
  if (m_quiet || number == kQuietMessage) return;
  // Blocks the calling thread until the user closes the box.
  MessageBox(nullptr, text, title, MB_OK);
}

void VLA_SYS::show_message(int number, LPCTSTR text) { Show(number, text, L""); }

void VLA_SYS::show_warning(int number, LPCTSTR text) { Show(number, text, L"warning"); }
