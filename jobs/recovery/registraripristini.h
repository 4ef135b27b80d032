#pragma once

// Registers the recovery dialogs with the dispatcher, so that the job names
// "frmUnLockFat" and "frmUnLockDdt" open them.
void RegistraRipristini();
