#pragma once

// Makes the Passepartout export dialog known to the dispatcher ("frmScaMoFaPass").
void RegistraScaMoFaPass();
