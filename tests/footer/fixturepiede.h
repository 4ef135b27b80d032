#pragma once

#include "engines/footer/sccalcpiedefat.h"
#include "tests/footer/stampavaluta.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

inline Currency C(double valore)
{
    return Currency::fromDouble(valore);
}

// A company database with the schema's tables and a few masters, the menu's
// parameters, and helpers that write documents row by row. Masters:
// currencies "Euro" (2 decimals) and "L." (0); VAT codes "22" (22 %), "10"
// (10 %), "E1" (exempt, stamp applies), "E2" (exempt, no stamp), "E15"
// (exempt, the stamp's own code); document types "FT" (+), "NC" (credit
// note, -), "FM" (margin scheme); payments "RD" (transfer, no stamps), "TR2"
// (bills of exchange "3", 2 instalments), "RB1" (bank receipts "1", 1
// instalment); the stamp table (see Bolli below).
class SuPiede : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    // An invoice header of 2024 on "FT", paid "RD", in euro, prices without VAT, no stamp; `altri` overrides.
    void Testata(int numRif, const Valori& altri = {}, const QString& tabella = QStringLiteral("FatTest"));
    // An article line of one unit of the value, revenue account 04 01 000001, subject to withholding.
    void Riga(int numRif, int rigDet, const QString& iva, double valore, const Valori& altri = {},
              const QString& tabella = QStringLiteral("FatDett"));
    // An expense master and a document expense row of it.
    void MastroSpesa(const QString& spesa, const Valori& valori);
    void RigaSpesa(int numRif, int riga, const QString& spesa, const Valori& altri = {});

    // An invoice with prices including VAT and a 2 % payment discount: 244.00
    // at 22 % (200.00 + 44.00) and 110.00 at 10 % (100.00 + 10.00), and a
    // 30.00 transport "TP" whose VAT follows the goods, subject to the discount.
    void FatturaIvataConTrasporto(int numRif);

    // The test database as the company, with the menu m_menu.
    ContestoAzienda Azienda() { return Prova().Contesto(&m_menu); }

    // The footer of invoice (2024, numRif) computed by a new calculator.
    std::unique_ptr<scCalcPiedeFat> Calcola(int numRif, const std::optional<QVariant>& addBolli = std::nullopt);

    // The payment schedule of a document of 15/03/2024 of customer 06 01
    // 000001 in payment `pagamento`: amounts to two decimals, no charges.
    struct Scadenze {
        QList<QDate> date;
        QList<double> importi;
        int rate = 0;
        int errori = 0;
        QString testo;
    };
    Scadenze CalcolaScadenze(const QString& pagamento, double importo, double iva);

    MenuProva m_menu;
    std::optional<AziendaInstallata> m_azienda;
};
