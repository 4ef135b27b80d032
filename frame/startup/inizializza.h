#pragma once

// Loads the company parameters and personal settings that the program reads
// for its whole life, and sets the DDT family of the document table names.
void InizializzaProgramma();
// The company parameters and personal settings, in the order the start-up reads them.
void CaricaParametriDitta();
// The document table-name set of the DDTs, as the start-up sets it.
void ImpostaTabelleDdt();
