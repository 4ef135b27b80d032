#pragma once

struct ContestoAzienda;

// Deletes the transit journal entry of the invoice (anno, numRif): the VAT
// rows and rows of its registrations (MovPnTesFatt.AnnoFat/NumRifFat), their
// headers, then the transit rows and VAT rows of any registration whose
// header is missing. Each delete is one statement on the company's
// connection, outside any transaction of its own; a failure raises
// ErroreRuntime, the deletes already run staying.
void CancellaTransitoFattura(const ContestoAzienda& contesto, int anno, long numRif);
