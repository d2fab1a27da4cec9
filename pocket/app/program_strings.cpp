#include "pocket/app/program_strings.h"

#include "ui/string_table.h"

void RegisterProgramStrings() {
  platform::ui::RegisterStrings({
      // The language of this build: a fresh start presets the English units for it, and
      // dates are written month first.
      {57345, L"English"},
      {57391, L"Bear"},
      {57395, L"barom."},
      {57396, L"Task"},
      {57397, L"SEVERE ERROR: Not enough memory!\r\npocket*Sorvane has to be terminated."},
      {57407, L"n.Conn."},
      {57408, L"n.Recv."},
      {57414, L"OFF"},
      {57424, L"Final glide"},
      {57478, L"!!! Airspace violation !!!"},
      // Device kinds 0 and 17 of the GPS interface page.
      {57482, L"<User defined>"},
      {57505, L"N/A"},
      {57567, L"Manual"},
      {57568, L"Auto-- matic"},
      {57581, L"Next WP"},
      {57590, L"GPS"},
      {57601, L"Wait..."},
      {57647, L"Quennet"},
      {57650, L"n.alt."},
      {57651, L"PDA"},
      {57681, L"Flarm with TR-DVS"},
  });
}
