#pragma once

#include <QString>
#include <QVariant>

struct ContestoAzienda;

// Re-chains the validity periods of an article's price list in ArtListini of
// the company after the period starting on `dataInizio` (a date, or a
// "dd/mm/yyyy" text) was written: that period ends the day before the next one
// starts (31/12/9999 when it is the last), and the period before it ends the
// day before `dataInizio`. A single period ends on 31/12/9999. The two levels
// are normalised in place. Changes run inside the caller's transaction, if any.
void AggiornaValiditaListino(const ContestoAzienda& contesto, QString& articolo, QString& livello1, QString& livello2,
                             QString& listino, const QVariant& dataInizio);
