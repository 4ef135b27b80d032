#pragma once

#include "engines/posting/sccontabfat.h"
#include "tests/footer/fixturepiede.h"
#include "tests/support/guastoiniettato.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The company of the posting tests: the footer's masters plus an open year
// 2024, causals, accounts, VAT registers, customers, payment types and the
// commission table.
//
// Causals: "V" sales (VAT account 06 06 000001, principal side "D"), "NC"
// credit notes (NotaVar, side "A"), "VS" split payment, "VR" reverse charge,
// "VI" intra-EU, "VD" in currency, "VT" road haulier, "VW" with its own
// withholding causal "RIT" (account on the causal); "OMA" gifts (side "D"),
// "ANT" advances (side "A"), "INC" collection (side "D"), "INV" collection in
// currency. Customers: 06 01 000001 (VAT number), 06 01 000002 (none).
// Payment "RIM" collects automatically on 05 02 000001 with "INC".
// The expected text of a case, from tests/posting/attesi/<nome>.txt;
// CARDELLO_RIGENERA_ATTESI=1 writes the files from what the engine gives
// instead, for a reviewer to check line by line.
void ConfrontaAtteso(const QString& nome, const QString& ottenuto);

class SuContab : public SuPiede {
protected:
    void SetUp() override;

    // What one entry was given and gave back.
    struct Esito {
        int nerr = 0;
        QString err;
        bool mancaCaus = false, mancaConto = false;
        int32_t numRegPrinc = 0;
    };

    // An invoice header of 2024 (document "FT" 15/03/2024, prefix "A",
    // number = numRif, customer 06 01 000001, payment RD) and one row per
    // value on VAT 22.
    void Fattura(int numRif, const Valori& testata = {}, const QList<double>& righe = {100.0});
    // The entry of the invoice with its footer in euro, the VAT account of
    // its causal (or "CauCon.*IvaVen"), as the run hands it over.
    Esito Registra(int numRif, const QString& causale = QStringLiteral("V"), double diffCambi = 0);
    // The same with given footers, currency and rate of the invoice.
    Esito Registra(int numRif, const QString& causale, scCalcPiedeFat& piede, scCalcPiedeFat& piedeVal,
                   const QString& monetaVal, double cambioVal, double diffCambi);

    // The invoice's transit registrations as text: one line per header, row
    // and VAT row, numbers relative to the main registration.
    QString Movimenti(int numRif);
    // Registrations of the invoice whose "D" and "A" rows differ, in either amount column.
    QStringList Sbilanciate(int numRif);
    // The rows of one registration of the invoice (0 the main, 1 the next
    // ...) as "rigreg tipo gruppo.mastro.conto side importo/importoMon
    // [c counter-account]".
    QStringList Righe(int numRif, int quale);
    long Conta(const QString& sql);

    void Parametro(const QString& chiave, const QVariant& valore) { m_menu.parametri.insert(chiave, valore); }
    void Personale(const QString& sezione, const QString& chiave, const QVariant& valore)
    {
        m_menu.parametri.insert(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave, valore);
    }
    // Makes every insert into `tabella` (or every `evento`, "UPDATE") fail
    // whose new row meets `condizione` (an SQL condition on NEW.<column>);
    // TogliGuasti removes them all.
    void Guasto(const QString& tabella, const QString& condizione, const QString& evento = QStringLiteral("INSERT"));
    void TogliGuasti();
    std::vector<std::unique_ptr<GuastoIniettato>> m_guasti;

    std::unique_ptr<scContabFat> m_contab;
};
