#pragma once

struct ContestoAzienda;

// Deletes the transit journal entry of the invoice (anno, numRif): the VAT
// rows and rows of its registrations (MovPnTesFatt.AnnoFat/NumRifFat), their
// headers, then the transit rows and VAT rows of any registration whose
// header is missing. The deletes are one transaction (a savepoint of the
// caller's, when it has one): a failure raises ErroreRuntime and leaves the
// entry whole.
void CancellaTransitoFattura(const ContestoAzienda& contesto, int anno, long numRif);
