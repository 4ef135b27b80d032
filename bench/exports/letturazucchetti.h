#pragma once

#include "bench/exports/sezionesemplice.h"
#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// What the plain sides of the two Zucchetti exports (the 200-character and
// the AGO Infinity records) read alike, and the value forms both files use.
namespace EsportazioniSemplici {

// A customer of the invoices, texts read as Null empty; the two values a
// record must find missing keep that in a flag.
struct ClienteLetto {
    QString gruppo, mastro, conto;
    QString ragSoc, ragSoc2, descrizione;
    QString statoGiurid;
    bool senzaStatoGiurid = false;
    QString codFisc, partIva, indirizzo, cap, comune, pr, localita, stato;
    QString cee;  // Stati.Cee of the customer's country
    bool senzaCee = false;
    QString iso, erariale, erarialeNascita;
    QVariant nascita;
    QString sesso, operazRilev, fittizio, blackList;
};

// A row of a transit movement with its account, amounts in ten-thousandths.
struct RigaLetta {
    qint64 rigReg = 0;
    QString forzatura, dareAvere;
    qint64 importo = 0;
    qint64 imposta = 0;
    QString iva, ivaTradotta;
    QString gruppo, mastro, conto;
    bool contoEsiste = false;
    QString tipo, partIva, codFisc, beneServizio, codTrascodifica;

    bool SullIva() const;  // the VAT account's row (Forzatura "I")
    bool DiCliente() const;
    bool Dare() const;
    bool Avere() const;
};

// A transit movement, an invoice or a payment, with its rows in order and
// the translated codes its records carry.
struct MovimentoLetto {
    qint64 anno = 0;
    qint64 numReg = 0;
    QVariant dataReg, dataDoc, dataDocOrig, numProt, annoFat, numRifFat;
    QString attivita, prefisso, causale, contratto;
    QString segnoPrinc, splitPay, blackList, descrAgg;
    QList<RigaLetta> righe;

    bool SegnoDare() const;
    bool SegnoAvere() const;
};

// How an export lays out its records: a customer's, an invoice's (`record`
// takes how many it wrote; none leaves the invoice out) and a payment's.
// Each throws NonScrivibile for a value its records cannot carry.
struct TracciatiZucchetti {
    std::function<QByteArray(const ClienteLetto&)> cliente;
    std::function<QByteArray(const MovimentoLetto&, qint64& record)> fattura;
    std::function<QByteArray(const MovimentoLetto&)> pagamento;
};

// The three sections of a Zucchetti file, written ahead with their counts.
struct SezioniZucchetti {
    SezioneSemplice clienti, fatture, pagamenti;
    qint64 numeroClienti = 0;
    qint64 numeroFatture = 0;
    qint64 numeroPagamenti = 0;
    bool conPagamenti = false;  // some payment movement was selected
};

// Reads the customers of the invoices not yet transferred up to `finoA`
// (each once, in account order, with the towns of the menu database
// `menu`), the invoice movements with their VAT register and the payment
// movements, and writes their records into the sections. A customer that
// cannot be written leaves out every movement on its account; a movement
// with a row on an account missing from the chart of accounts, or that
// cannot be written, is left out whole. Nothing (no file) when there is no
// customer, no invoice row or no movement written.
std::unique_ptr<SezioniZucchetti> SezioniDaScrivere(const ContestoAzienda& contesto, const QDate& finoA,
                                                    const QString& menu, const TracciatiZucchetti& record);

// Value forms of both files.
namespace FormaZucchetti {

// "yyyymmdd", or "00000000" without a date.
QString DataOZeri(const QVariant& data);
// The hundredths of an amount without sign, at least three digits; empty for zero.
QString Centesimi(qint64 decimillesimi);
// The digits of a whole number; empty for zero.
QString Cifre(qint64 numero);
// An account in one text, "-" between its parts.
QString ConTrattini(const QString& gruppo, const QString& mastro, const QString& conto);

// A customer's name: RagSoc and RagSoc2 joined and trimmed, or Descrizione
// without RagSoc; split at its first "-", else "_", else blank into surname
// and first name for a person whose name holds "-" or "_".
struct Nome {
    bool intero = true;
    QString tutto, cognome, nome;
};
Nome NomeDi(const ClienteLetto& cliente);

}  // namespace FormaZucchetti

}  // namespace EsportazioniSemplici
