// The services the Volkslogger kit needs from the system: the serial port, pauses and the
// clock, progress and cancel, and messages to the user. One per program (VlaSystem()); the
// driver hands it the port number and, for the span of one kit call, the progress object.
// Results use the kit's numbers: 0 done, 2 port not open or write failed, 5 no byte there.
#pragma once

#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"

class VLA_SYS {
 public:
  static constexpr int kNoByte = 5;
  static constexpr int kQuietMessage = 11;  // a message number the user never sees

  void set_port(int port) { m_port = port; }
  int port() const { return m_port; }
  void set_progress(IDriverProgress* progress) { m_progress = progress; }
  IDriverProgress* progress() const { return m_progress; }
  void set_quiet(bool quiet) { m_quiet = quiet; }

  int serial_open_port();
  int serial_close_port();
  int serial_set_baudrate(long baud);
  int serial_write_byte(uint8_t byte);
  int serial_write_block(const uint8_t* data, int count);
  // 0 with the byte, 5 when none was there, 2 when the port is closed.
  int serial_read_byte(uint8_t* byte);
  int serial_flush();
  bool serial_is_open() const { return m_serial.IsOpen(); }

  void delay_ms(DWORD ms);
  DWORD tick_count();
  bool user_cancelled();
  // The kit asks whether to stop after the user cancelled: always yes.
  int confirm_cancel() { return 1; }
  void progress_show();
  void progress_step();
  // A message box with the kit's text for message `number` (no title, or "warning"),
  // unless quiet; message 11 is never shown.
  void show_message(int number, LPCTSTR text);
  void show_warning(int number, LPCTSTR text);


 private:
  void Show(int number, LPCTSTR text, LPCTSTR title);
  int m_port = 1;
  CSerFileNT m_serial;
  IDriverProgress* m_progress = nullptr;
  bool m_quiet = false;
};

VLA_SYS& VlaSystem();
