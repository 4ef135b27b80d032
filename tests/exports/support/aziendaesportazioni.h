#pragma once

#include "frame/files/selezioneesportazione.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <optional>

using ValoriRiga = Valori;

// The small company of the export tests, on each engine: currencies "Euro"
// (2 decimals), "L." and "USD"; VAT codes "22" (22 %), "10" and "8" (rate 0);
// document kinds "FT" (+) and "NC" (-); payment "RD" of kind "BO"; customers
// 06 01 000001 "Rossi_Mario" (natural person, telephone "06 123", no
// translation code) and 06 01 000002 "Bianchi Srl" (translation code "C2");
// revenue accounts 04 01 000001 and 04 01 000002 (codes "5801", "5802"), VAT
// account 05 01 000001 ("2601"), bank 10 01 000001 ("1801", bank "B01").
// Causal "V" is a sales causal (TipoReg "V"); translations: causal "V" ->
// "FV", prefix "A" -> "1", region "LAZ" (postcodes "00...") -> "12";
// customer 2 lives in "DE" (ISO "DE").
//
// Invoices of 2024 for the transfer (prefix "A", number = NumRif):
//   1  printed, 15/03/2024, euro: 100 and 50,50 at "22" on two accounts, 30 at "8"
//   2  posted, 20/03/2024, "USD" at 1,0825, credit note, advance 10: 200 at "10"
//   3  printed, 21/03/2024, "L.": 1000 at "22"
//   4  printed, 22/03/2024, no rows (the footer refuses it)
//   5  not printed, 23/03/2024
//   6  printed, 30/04/2024 (after the first extraction's date 31/03/2024)
//   7  printed, 10/03/2024, already transferred
//   8  printed, 24/03/2024, "USD" without rate
//   9  printed, 25/03/2024, prefix "Ł" (not in Windows-1252)
//
// Transit movements of 2024 (causal "V" sales, "I" collection; prefix "A"):
//   1  invoice 2024/1, document "1" of 15/03/2024: customer 06 01 000001 D 122,
//      revenue 04 01 000001 A 100 at "22", VAT 05 01 000001 A 22 ("I"); a VAT
//      row; a description with a line break; cost centre "CD1"
//   2  collection "I" of invoice 2024/1, document "1": customer A 50, bank
//      10 01 000001 D 50 (the first movement's net amounts are then 72)
//   3  document "3/B" of 16/03/2024 in "USD" at 1,0825, no invoice link:
//      customer 06 01 000002 D 110, revenue 04 01 000002 A 100 at "10", VAT A 10
//   4  document "4" of 17/03/2024: a row on 01 05 000123, not in the accounts
//   5  invoice 2024/9, document "5" of 18/03/2024, without rows, one VAT row
//   6  document "6" of 30/04/2024 (after 31/03/2024)
//   7  document "7" of 10/03/2024, already transferred
//   8  document "8" of 19/03/2024, description "Spedizione łódka"
class SuEsportazioni : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    // The column values of `sql`'s rows, "|" between columns, one text per row.
    QStringList Righe(const QString& sql);
    // A first extraction up to 31/03/2024 into `file`.
    static SelezioneEsportazione PrimaEstrazione(const QString& file = QString());
    // The keys of the rows of `tabella` marked as transferred, in order.
    QStringList Trasferiti(const QString& tabella = QStringLiteral("MovPnTesFatt"),
                           const QString& chiave = QStringLiteral("NumReg"));
    // A file's bytes.
    static QByteArray Leggi(const QString& percorso);
    // Leaves movement 4, whose row names an account missing from the chart,
    // the only one a first extraction selects; answers the closing message
    // of a run that therefore writes nothing.
    QString SoloMovimentoRifiutato();
    QString Percorso(const QString& nome) const { return m_cartella.filePath(nome); }

    MenuProva m_menu;
    QTemporaryDir m_cartella;

private:
    std::optional<AziendaInstallata> m_azienda;

    void CaricaAnagrafiche();
    void CaricaFatture();
    void CaricaMovimenti();
};
