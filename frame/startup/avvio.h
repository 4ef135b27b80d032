#pragma once

// The program's entry: the start-up (AvvioProgramma with the program's
// segment number 40), then the menu database path read from the suite INI and
// handed to the lookup decoder.
void Main();
// The start-up sequence: command line, hidden main form, menu link, launch
// information, suite INI, company database, parameters, screen factors,
// lookup decoder, "AddSeg", and the job of option "F". A failing step shows
// its message and arms the close, on an error (SegnaFineConErrore): false.
bool AvvioProgramma(long segmento);
// Releases the decoder, the database and the menu link at the end of the process.
void RilasciaOggettiAvvio();
