#include "igc/XJQ/validate_xjq.h"

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/klmnf_validator.h"
#include "igc/XJQ/lumen_validator.h"

void ValidateXJQ(const char* fileName, tVector<tString>& warnings) {
  try {
    IGCReader reader(fileName, 0);  // closed by its destructor on every path
    reader.next();
    if (CheckXJQARecord(reader) == 0)
      ValidateKLMNF(reader, kOwnRevision, warnings);
    else
      ValidateLumen(reader);
  } catch (const tString&) {
    throw;
  } catch (const char* text) {
    throw tString(text);
  } catch (...) {
    throw tString("ValidateXJQ: unexpected exception");
  }
}
