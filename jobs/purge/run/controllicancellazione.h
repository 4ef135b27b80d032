#pragma once

#include "jobs/purge/run/selezione.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct ContestoAzienda;

// The checks that every purge run makes before it changes anything, each
// showing its own message and ending the run when it fails.

struct AnniCancellazione {
    int16_t da = 0;
    int16_t a = 0;
};

// The span of years (txt 110 and 112; an empty last year is the first) and
// the confirmation: "L'anno di elaborazione è obbligatorio", "Si prega di
// inserire gli anni in ordine crescente", then the question, which names the
// current year when the working year lies within the span. nullopt when the
// run ends.
std::optional<AnniCancellazione> ControllaAnni(const SelezioneCancellazione& selezione,
                                               const QString& domandaAnnoCorrente, const QString& domanda);

// True, after the message, when the job journal holds a lock of `tipo` for
// any year of the span.
bool DocumentiInElaborazione(const ContestoAzienda& contesto, const AnniCancellazione& anni, const QString& tipo,
                             const QString& messaggio);

// A range of two fields compared as dates (7), whole numbers (3) or texts (8).
struct Intervallo {
    int da = 0;
    int a = 0;
    int tipo = 0;
    QString messaggio;
};

// False, after the message of the first pair that is not ascending.
bool IntervalliCrescenti(const SelezioneCancellazione& selezione, const QList<Intervallo>& intervalli);

// The fields whose text must be a date or a whole number, in tab order.
struct CampiTipizzati {
    QList<int> date;
    QList<int> numeri;
};

// The wrong-field test: the first field (in tab order, which is the order of
// their indexes) whose text is not a date, or not a whole number, else the
// field the dialog shows in error, is handed to
// `evidenzia` and refused with "Data Errata" or, for a number field, with
// "Numero Errato: inserire un numero intero". False when a field is refused.
bool CampiValidi(const SelezioneCancellazione& selezione, const CampiTipizzati& campi,
                 const EvidenziaCampoErrato& evidenzia);
