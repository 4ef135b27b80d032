#pragma once

// Registers the generic ledger export dialog "frmScaMoFat" with the dispatcher.
void RegistraScaMoFat();
