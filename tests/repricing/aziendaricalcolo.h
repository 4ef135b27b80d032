#pragma once

#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "tests/footer/fixturepiede.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/messaggi_scriptati.h"

// The company of the price recalculation tests, on the footer's masters
// (currencies "Euro" 2/3 decimals, "L." 0/0, "USD" 2/2 with "/"; VAT "22";
// type "FT"), with price lists, articles, customers, zones and discount
// tables that the tests add as they need them.
//
// Customers: 06 01 000001 (list "CLI", category "K1", shipping address
// "SP1"), 06 01 000002 (no list, no category). Lists: "BASE" (main list,
// mode "0"), "CLI" (mode "S", discount "5"). Articles: "ART" (group "G1",
// subgroup "S1"). Zones: "Z1" 2.5 (lire 5000), "Z2" 12. Menu: main list
// "BASE", zone discount on, no sizes.
class SuRicalcolo : public SuPiede {
protected:
    void SetUp() override;

    void Listino(const QString& listino, const QString& ivato, const QString& sconto, const QString& modo);
    void Articolo(const QString& articolo, const Valori& altri = {});
    // A list price of an article from a date (levels "~ç~" unless given).
    void Prezzo(const QString& articolo, const QString& listino, const QDate& inizio, double prezzo,
                const Valori& altri = {});
    void Promozione(const QString& articolo, const QString& listino, const QDate& inizio, const QDate& fine,
                    double prezzo, const Valori& altri = {});
    // A key row of ScoQua or Sconti: every key column holds its marker unless given.
    void ScontoChiave(const QString& tabella, const Valori& valori);

    // A DDT (kind "3") or invoice header of 2024, not printed, on list "BASE".
    void Documento(const QString& testata, int numRif, const Valori& altri = {});
    // An article row of one unit at 1 (old values), VAT "22".
    void RigaArticolo(const QString& dettagli, int numRif, int rigDet, const QString& articolo, double qta,
                      const Valori& altri = {});
    // The level rows S, M and L (quantities 1, 2, 3, not priced) of an invoice's sized row.
    void TaglieFattura(int numRif, int rigLiv);

    RicalcoloPrezzi::Esito Ricalcola(const SelezioneRicalcolo& selezione);
    static SelezioneRicalcolo Entrambe();

    QVariant Leggi(const QString& tabella, const QString& condizione, const QString& colonna);
    double Numero(const QString& tabella, const QString& condizione, const QString& colonna);

    MessaggiScriptati m_msg;
    AvanzamentoRegistrato m_avanzamento;
};
