#pragma once

#include "frame/core/accumulatoreerrori.h"

#include <QString>

// The working state that the invoice update routines share: the error lines
// of the current run (" di StFat"), the step that names where an error came
// from, the tables and recordsets of the invoice the caller hands over, and
// the resume step of the first linked movement. Each routine sets the step to
// its own title when it starts and leaves it so when it returns: an error is
// reported under the title of the routine that started last.
struct StatoStFat {
    AccumulatoreErrori errori;
    QString passo;
    QString tabDettFat;
    QString tabLivFat;
    QString rsTestaFat;
    QString rsDatiFat;
    QString rsRigheFat;
    int faseRipresaFat = 0;

    // A new run: no errors, the routine's title and the invoice's recordsets.
    void Inizia(const QString& titolo, const QString& testa, const QString& dati, const QString& righe, int ripresa);
    // Adds "Errore n°" + number + " : " + description + " in " + step + " di StFat".
    void AccodaErroreStFat(long numero, const QString& descrizione);
};

// The titles of the routines, written into the error lines.
namespace PassoStFat {
inline const QString AggiornaFattura = QStringLiteral("Aggiornamento della Fattura");
inline const QString AggMovDdtCollegati =
    QStringLiteral("Aggiornamento dei movimenti di magazzino delle bolle collegate");
inline const QString ImportiSenzaAccumulo =
    QStringLiteral("Aggiornamento degli importi nei movimenti generati da evasione senza accumulo di articoli uguali");
inline const QString ImportiConAccumulo =
    QStringLiteral("Aggiornamento degli importi nei movimenti generati da evasione con accumulo di articoli uguali");
inline const QString DisaggiornaFattura = QStringLiteral("Disaggiornamento della Fattura");
inline const QString CreaProvvigioni = QStringLiteral("Creazione Provvigioni");
}  // namespace PassoStFat
