// Base-36 digits of the recorder serial numbers and the display form of a character in the
// signature check's messages. Failures are raised as tString.
#pragma once

#include "igc/XJQ/tstring.h"

// The character itself when printable; "<LF>", "<CR>", else "<" two hex digits ">".
tString CharDisplayText(char c);
int base36DecodeChar(char c);
char base36EncodeChar(int value);
// Decodes count characters, most significant first.
long base36Decode(const char* text, int count);
// Encodes value in count characters, most significant first, into text (count + 1 bytes).
void base36Encode(long value, char* text, int count);
