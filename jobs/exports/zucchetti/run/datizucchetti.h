#pragma once

#include "platform/util/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// A customer account as its master records need it. Texts read as Null are
// empty here; the three values that a test must find absent to fail it keep
// that in their own flag.
struct ClienteZucchetti {
    QString gruppo, mastro, conto;
    QString ragSoc, ragSoc2, descrizione;
    QString statoGiurid;  // "G" a company
    bool statoGiuridAssente = false;
    QString codFisc, partIva;
    QString indirizzo, cap, comune, pr, localita;
    QString stato;  // country code, "IT" for Italy
    QString cee;    // Stati.Cee of the country
    bool ceeAssente = false;
    QString iso;                 // Stati.Iso
    QString codErariale;         // the town of residence
    QString codErarialeNascita;  // the town of birth
    QVariant datNascita;
    QString sesso, operazRilev, cliForFittizio, blackList;

    QString Conto() const { return gruppo + QStringLiteral(" ") + mastro + QStringLiteral(" ") + conto; }
};

// One row of a transit movement with its account.
struct RigaZucchetti {
    qint64 rigReg = 0;
    QString forzatura;  // "I" the VAT account row
    QString dareAvere;
    Currency importo, imposta;
    QString iva;                    // the VAT code as stored
    QString ivaTradotta;            // its translation ("TabIva")
    QString gruppo, mastro, conto;  // the row's account
    bool contoEsiste = false;       // the account is in PianoConti
    QString tipo;                   // PianoConti.Tipo, "3" a customer
    QString partIva, codFisc, beneServizio, codTrascodifica;

    bool RigaIva() const { return forzatura.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0; }
    bool Cliente() const { return tipo.compare(QLatin1String("3"), Qt::CaseInsensitive) == 0; }
    bool Dare() const { return dareAvere.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0; }
    bool Avere() const { return dareAvere.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0; }
};

// One transit movement (an invoice or a payment) with its rows in row order
// and the translations its records use.
struct MovimentoZucchetti {
    qint64 anno = 0, numReg = 0;
    QVariant dataReg, dataDoc, dataDocOrig;
    QVariant numProt, annoFat, numRifFat;
    QString attivitaTradotta;   // LibriIva.Attivita through "DitAttivita"
    QString prefissoTradotto;   // PreDoc through "§Prefissi"
    QString causaleTradotta;    // Causale through "Causali"
    QString contrattoTradotto;  // Contratto through "Contratti"
    QString segnoPrinc, splitPay, blackList, descrAgg;
    QList<RigaZucchetti> righe;

    bool SegnoDare() const { return segnoPrinc.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0; }
    bool SegnoAvere() const { return segnoPrinc.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0; }
};

// How a company, a shipment and the counts go into the header and trailer.
struct SpedizioneZucchetti {
    QString idAzienda;
    qint64 numero = 0;
    QDate data;
    QString appReg;           // the registered application code (AGO Infinity)
    QString tipoContabilita;  // "TabEseCoge.TipoContabilita" (AGO Infinity)
};
