#include "Sorvane/src/FileIO/drivers/common/ConverterFlight.h"

#include "Sorvane/src/FileIO/ConsoleApp.h"
#include "Sorvane/src/FileIO/drivers/common/FioContract.h"
#include "base/codepage.h"
#include "mfc/file.h"

namespace {

std::string& LastConvertedFlight() {
  static std::string path;
  return path;
}

}  // namespace

void ForgetLastConvertedFlight() { LastConvertedFlight().clear(); }

int ConvertFlightWithConverter(const char* converter, const std::string& inputText, CFile* flight, CStdioFile* igc) {
  const std::string path = platform::WideToAnsi(flight->GetFilePath().GetString());
  if (path == LastConvertedFlight()) return kFioNo;
  CConvertConsoleApp run(converter, path, "");
  run.SetInputText(inputText);
  if (!run.Exec(20000, 0)) return kFioNo;
  CStdioFile result;
  if (!result.Open(platform::AnsiToWide(run.GetResultPath()).c_str(), CFile::modeRead | CFile::typeText)) return kFioNo;
  std::string line;
  while (result.ReadString(line)) igc->WriteString(line + "\n");
  result.Close();
  LastConvertedFlight() = path;
  return kFioOk;
}
