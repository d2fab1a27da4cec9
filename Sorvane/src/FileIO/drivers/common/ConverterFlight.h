// Flight conversion by an external converter program (Feniko, Larivex, Mirvald): one IGC
// text per flight file, appended line by line to the host's IGC file. The path of the last
// converted flight ends the host's loop: asked again for the same file, the answer is -1.
#pragma once

#include <string>

class CFile;
class CStdioFile;

int ConvertFlightWithConverter(const char* converter, const std::string& inputText, CFile* flight, CStdioFile* igc);
// Forgets the last converted flight (module unload).
void ForgetLastConvertedFlight();
