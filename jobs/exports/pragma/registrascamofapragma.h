#pragma once

// Registers the Pragma export dialog "frmScaMoFaPragma" with the dispatcher.
void RegistraScaMoFaPragma();
