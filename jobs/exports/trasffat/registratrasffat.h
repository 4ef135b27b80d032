#pragma once

// Registers the invoice transfer dialog "frmTrasfFat" with the dispatcher.
void RegistraTrasfFat();
