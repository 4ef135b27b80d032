#pragma once

#include <QString>

class StatoRipristino;

// The invoices that an interrupted DDT-to-invoice run of `utente` left on
// its worklist (DocDaElab, Comando "C", Programma "EvaRipriEddt" up to its
// last character) are closed with ChiusuraFatture, looking their journal rows
// up under `anno`: each closed invoice loses its worklist and journal rows.
// Entries whose invoice header is gone are left on the worklist and named in
// one notice, so that they never stop the closing of the others. Errors that
// the closing reports are shown in a notice and the recovery goes on; a
// closing that stops raises ErroreRuntime, with every lock kept.
void ChiudiListaEvasione(StatoRipristino& stato, const QString& utente, int anno);
