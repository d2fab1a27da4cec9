#include "igc/XJQ/base36.h"

tString CharDisplayText(char c) {
  unsigned char u = (unsigned char)c;
  if (u >= 32 && u != 127) {
    char text[2] = {c, 0};
    return tString(text);
  }
  if (c == '\n') return tString("<LF>");
  if (c == '\r') return tString("<CR>");
  static const char kHex[] = "0123456789ABCDEF";
  char text[5] = {'<', kHex[u >> 4], kHex[u & 15], '>', 0};
  return tString(text);
}

int base36DecodeChar(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  throw tString("Invalid character in base 36 number: '") + CharDisplayText(c) + "'";
}

char base36EncodeChar(int value) {
  if (value < 0 || value > 35) throw tString("base36EncodeChar: number out of range: ") + long(value);
  return char(value < 10 ? '0' + value : 'A' + value - 10);
}

long base36Decode(const char* text, int count) {
  long value = 0;
  for (int i = 0; i < count; ++i) value = value * 36 + base36DecodeChar(text[i]);
  return value;
}

void base36Encode(long value, char* text, int count) {
  text[count] = 0;
  for (int i = count - 1; i >= 0; --i) {
    text[i] = base36EncodeChar(int(value % 36));
    value /= 36;
  }
}
