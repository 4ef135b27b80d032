#pragma once

// Registers the TeamSystem export dialog "frmScaMoFaTeamS" with the dispatcher.
void RegistraScaMoFaTeamS();
