#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/selezione.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>
#include <QVariant>

// One condition of a purge filter: a column of a table compared with a value
// written as the literal of the company's dialect, or tested for no value.
struct Condizione {
    QString tabella;
    QString colonna;
    QString operatore;  // "=", "<>", ">=", "<=", or "IS NULL" (no literal)
    QString letterale;

    // "Tabella.Colonna >= letterale".
    QString Testo() const;
};

// The selection of a purge, kept as conditions on the columns of the header
// and of the tables joined to it, so that each delete statement can place
// every condition where its table is. Values never enter the text other than
// as literals of the connection's dialect.
class FiltroCancellazione {
public:
    explicit FiltroCancellazione(const ContestoAzienda& contesto);

    // Adds "tabella.colonna operatore L(valore, tipo)".
    void Aggiungi(const QString& tabella, const QString& colonna, const QString& operatore, const QVariant& valore,
                  int tipo);
    // Adds the condition with the text of the field `campo` of the selection
    // when the field is filled: a text as typed, a number or a date without
    // the blanks around it.
    void AggiungiCampo(const SelezioneCancellazione& selezione, int campo, const QString& tabella,
                       const QString& colonna, const QString& operatore, int tipo);
    // Adds the span of years: "tabella.colonna >= first year" and
    // "tabella.colonna <= last year", the two conditions Anni() returns.
    void AggiungiAnni(const QString& tabella, const QString& colonna, const AnniCancellazione& anni);
    // Adds the ranges that the headers of DDTs and invoices share: entry
    // dates (fields 10 and 20, DataRif), entry numbers (30 and 40, NumRif)
    // and document dates (50 and 60, DataDoc).
    void AggiungiRiferimenti(const SelezioneCancellazione& selezione, const QString& testata);
    // Adds "tabella.colonna IS NULL".
    void AggiungiNullo(const QString& tabella, const QString& colonna);

    const QList<Condizione>& Condizioni() const { return m_condizioni; }
    // The conditions of the span of years, none when it was not added.
    const QList<Condizione>& Anni() const { return m_anni; }
    Dialetto DialettoFiltro() const { return m_contesto.dialetto; }
    // The conditions joined with " and " (an empty text when there are none).
    QString Testo() const;

private:
    ContestoAzienda m_contesto;
    QList<Condizione> m_condizioni;
    QList<Condizione> m_anni;
};
