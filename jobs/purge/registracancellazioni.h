#pragma once

// Registers the three purge dialogs with the dispatcher, so that the job
// names "frmCancFat", "frmCancDdt" and "frmCancFatPass" open them.
void RegistraCancellazioni();
