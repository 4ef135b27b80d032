#pragma once

#include "platform/data/catalogo.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>

// The statements that write one row of a table back, with "?" placeholders:
// values first, key values last. Columns are indexes into the table's columns.
namespace IstruzioniRiga {

QString Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);
QString Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);
QString Elimina(Dialetto dialetto, const Tabella& tabella);
QString Rileggi(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);

}  // namespace IstruzioniRiga
