#pragma once

// Registers the Zucchetti export dialogs "frmScaMoFaZucchetti" and
// "frmScaMoFaZucc_2016" with the dispatcher.
void RegistraZucchetti();
