#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class RecDat;
struct ContestoAzienda;

// The job journal read as typed rows: one VoceGiornale per LockGest row.
// Codes (Tipo, Gestione, Stato, PadreTipo) come trimmed, whatever padding
// the row holds, and are meant to be compared with StessoCodice, since rows
// written by other programs may hold them in lower case; the user name and
// Varie come as stored. A column without value reads as an empty text, 0 or
// a null time.
struct VoceGiornale {
    QString tipo;
    int anno = 0;
    long numReg = 0;
    QString utente;
    QDateTime ora;  // when the row was written; null when the row has no time
    QString gestione;
    QString stato;  // the phase reached
    QString varie;
    QString padreTipo;  // the document this row belongs to; empty for a document's own row
    int padreAnno = 0;
    long padreNumReg = 0;
};

// True when two journal codes are the same: compared trimmed and without
// regard to case.
bool StessoCodice(const QString& a, const QString& b);

// The journal row of the document (tipo, anno, numReg) on the company of
// `contesto`; nothing when there is none. `tipo` matches as StessoCodice
// says; of two rows that match only so, the first in key order is given.
// A failing read raises ErroreRuntime.
std::optional<VoceGiornale> LeggiVoceGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno,
                                              long numReg);

// The journal rows whose parent (PadreTipo, PadreAnno, PadreNumReg) is the
// document (tipo, anno, numReg), in key order; empty when there are none.
// A failing read raises ErroreRuntime.
QList<VoceGiornale> LeggiFigliGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg);

// The current row of the lock recordset `nomeRs` of `rd` (a recordset of
// LockGest, usually one of ggGestRs()); nothing when the recordset stands on
// no row. A name that is not open raises ErroreRuntime.
std::optional<VoceGiornale> VoceCorrente(const RecDat& rd, const QString& nomeRs);
