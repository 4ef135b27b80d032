#pragma once

struct ContestoAzienda;

// True when the invoice (anno, numRif) has reached the ledger: the general
// ledger holds a registration of it (MovPnTes.AnnoFat/NumRifFat), or its
// header is posted (FatTest.Stato "C"). Taking it back to not posted then
// needs the un-posting, not the release of its transit entry. A failing
// read raises ErroreRuntime.
bool FatturaInContabilita(const ContestoAzienda& contesto, int anno, long numRif);
