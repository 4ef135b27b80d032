#pragma once

#include "platform/util/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One movement as the TeamSystem line needs it.
struct MovimentoTeamSystem {
    // The counterpart: the account of the movement's first row.
    QString codTrascodifica, statoGiurid, ragSoc, ragSoc2, descrizione, indirizzo, cap, localita, pr, codFisc, partIva,
        telefono;
    Currency totale;  // Importo of the first row
    QString causale, descrCausale;
    QDate dataReg, dataDoc;
    QString numDoc;
    QString serie;  // the series already chosen (two characters)

    struct Iva {
        Currency imponibile, imposta;
        QString codice;
    };
    struct Conto {
        QString codice;  // CodTrascodifica, else group, ledger and account joined
        bool trascodifica = false;
        Currency importo;
    };
    struct Pagamento {
        QString codice;
        bool trascodifica = false;
        QString dareAvere;
        Currency importo;
    };
    QList<Iva> iva;
    QList<Conto> conti;  // the rows after the first, VAT-account rows left out, as they come
    QList<Pagamento> pagamenti;
};

// The line of 6,092 characters and CR LF: company code, "30", counterpart,
// causal, dates, document number, series, then the VAT block (8 slots of 31),
// the total, the accounts block (8 slots of 19) and the payments block (80
// slots of 64). Amounts in minor units of `decimali` decimals. Throws
// ErroreDato for a value the line cannot carry, and for more VAT rows,
// accounts or payment rows than the blocks hold.
QByteArray RigaTeamSystem(const QString& ditta, const MovimentoTeamSystem& movimento, int decimali);

// The series of a movement: the setting for its prefix, zero-filled to 2,
// else the default series blank-filled to 2.
QString SerieTeamSystem(const QString& seriePrefisso, const QString& seriePredefinita);
