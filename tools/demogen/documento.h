#pragma once

#include "platform/util/currency.h"
#include "tools/demogen/anagrafiche.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A demo DDT or invoice in memory, with its figures already consistent:
// level values = quantity × price less the discounts, rounded to the
// currency's decimals; row value = sum of its level values; totals = sums of
// the rows and expenses; VAT per code on the taxable sum of the code.

struct LivelloDoc {
    QString livello1;
    QString livello2;
    int64_t qtaCentesimi = 0;
    Currency valTotale;
};

struct LottoDoc {
    QString lotto;
    ContoDemo fornitore;
    int64_t qtaCentesimi = 0;
};

struct RigaDoc {
    QString tipoRiga;  // "A" article, "M" valued line, "D" description only
    const ArticoloDemo* articolo = nullptr;
    QString descrizione;
    QString um;
    int64_t qtaCentesimi = 0;
    Currency prezzo;
    QList<int> sconti;
    QString iva;
    ContoDemo ricavo;
    int colli = 0;
    Currency valTotale;
    QList<LivelloDoc> livelli;
    QStringList matricole;
    QList<LottoDoc> lotti;
};

struct SpesaDoc {
    const SpesaDemo* spesa = nullptr;
    QString iva;
    Currency importo;
};

struct IvaDoc {
    QString iva;
    Currency imponibile;
    Currency imposta;
};

struct RataDoc {
    QDate data;
    Currency importo;
};

struct Documento {
    bool fattura = false;
    QString fattDocumento;  // "FV", "NC" or "DDT"
    QString preDoc;
    int anno = 0;
    int numRif = 0;
    int numDoc = 0;
    QDate data;
    QString stato;            // empty: not printed (stored as Null)
    bool trasferito = false;  // already written to the transfer or exchange file
    const ClienteDemo* cliente = nullptr;
    QString moneta;
    int decimali = 2;
    double cambio = 1;  // units per euro
    double percProvv = 0;
    QList<RigaDoc> righe;
    QList<SpesaDoc> spese;
    QList<IvaDoc> riepilogoIva;
    Currency totMerce;
    Currency totSpese;
    Currency totImpon;
    Currency totIva;
    Currency totDocum;
    QList<RataDoc> rate;
    QString pagTipo;  // payment type of the instalments
    // A credit note names the invoice it corrects.
    QString preDocOrig;
    int numDocOrig = 0;
    QDate dataDocOrig;

    bool IsNotaCredito() const { return fattDocumento == QLatin1String("NC"); }
};

// The euro value of a document-currency amount, and its lire twin.
Currency ValoreEuro(const Documento& doc, Currency valore);
Currency ValoreLire(Currency euro);
