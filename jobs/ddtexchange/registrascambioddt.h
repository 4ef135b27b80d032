#pragma once

// Registers the DDT export and import dialogs with the dispatcher, so that
// the job names "frmScarDDt" and "frmCarDdt" open them.
void RegistraScambioDdt();
