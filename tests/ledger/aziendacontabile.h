#pragma once

#include "tests/support/menuprova.h"
#include "tests/support/stampatesti.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <ostream>

// One row of a journal registration: account kind and code, side, amount
// (the same in both currencies unless `mon` is set), VAT.
struct RigaPn {
    RigaPn(const QString& tipo_, const QString& conto_, const QString& dareAvere_, double importo_, double imposta_ = 0,
           const QVariant& iva_ = {}, const QVariant& forzatura_ = {}, const QVariant& tipoC_ = {}, double mon_ = -1)
        : tipo(tipo_),
          conto(conto_),
          dareAvere(dareAvere_),
          importo(importo_),
          imposta(imposta_),
          iva(iva_),
          forzatura(forzatura_),
          tipoC(tipoC_),
          mon(mon_)
    {
    }
    QString tipo;
    QString conto;  // "GG MM CCCCCC"
    QString dareAvere;
    double importo;
    double imposta;
    QVariant iva;
    QVariant forzatura;
    QVariant tipoC;
    double mon;  // amount in the registration currency, when it differs (-1: the same)
};

// A company of 2026 for the ledger engine. Accounts: customer 05 01 000001
// (bank "B1", current account "CC1", RagRB "R1"), customer 05 01 000002,
// supplier 06 01 000001, revenue 04 01 000001, VAT 03 01 000001, cost
// 07 01 000001, gifts 08 01 000001. Causals: "V" sales, "VS" sales on a
// split, "NC" credit note (sales), "AP" opening, "RIT" withholding, "VR"
// sales with withholding causal "RIT", "ACE" intra-EU purchase, "OM" gifts,
// "RCM" sales under reverse charge "M". VAT codes "22" and "RC" (reverse
// charge). Payments "RD" (one instalment on the document date), "M3" (three
// monthly), "RIA" (automatic collection, RegIncAut "S"). Currencies "Euro"
// and "USD" (2 decimals, "/"). Accounting year 2026, previous year closed.
class SuContabilita : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    // A registration of `tabelle` ("Fatt" transit, "" ledger, "Fitt") with
    // its header (defaults below, `testata` overrides) and rows.
    void Registrazione(const QString& famiglia, long numReg, const QString& causale, const QList<RigaPn>& righe,
                       const Valori& testata = {});
    // Shorthand for a transit registration.
    void Transito(long numReg, const QString& causale, const QList<RigaPn>& righe, const Valori& testata = {})
    {
        Registrazione(QStringLiteral("Fatt"), numReg, causale, righe, testata);
    }
    // An invoice header (2026, numRif), document "A"/numRif of 10/03/2026, state "C".
    void Fattura(long numRif, const Valori& altri = {});

    // The rows of a query, one line each, fields joined by "|": numbers
    // without trailing ".00", dates yyyy-MM-dd, Null "-".
    QString Righe(const QString& sql);
    QVariant Valore(const QString& sql);
    long Conta(const QString& tabella, const QString& filtro = QString());
    // The company of the test, as the engines take it.
    ContestoAzienda Azienda() { return Prova().Contesto(&m_menu); }

    MenuProva m_menu;
};

QString Formatta(const QVariant& valore);
