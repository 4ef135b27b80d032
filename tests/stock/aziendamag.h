#pragma once

#include "engines/stock/finestremagazzino.h"
#include "frame/core/contestoazienda.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <ostream>

// The windows of the stock engine as a test sees them, and the progress the
// test gives its runs: the error reports shown, the articles of the
// explosion, and the progress texts.
class FinestreProva : public FinestreMagazzino, public Avanzamento {
public:
    QList<DatiErrAggMov> errori;
    QStringList articoliDiba;
    QStringList testi;
    QList<long> totali;  // the steps each progress was started with
    int aperture = 0;
    int chiusure = 0;

    void MostraErrAggMov(const DatiErrAggMov& dati) override { errori.append(dati); }
    void ApriCreaDiba() override { ++aperture; }
    void ArticoloCreaDiba(const QString& articolo, const QString&) override { articoliDiba << articolo; }
    void ChiudiCreaDiba() override { ++chiusure; }
    void Inizia(long totale, const QString& testo) override
    {
        totali << totale;
        testi << testo;
    }
    void Avanza(long, const std::optional<QString>& testo) override
    {
        if (testo) testi << *testo;
    }
    void Chiudi() override {}
};

// One company for every stock test. Euro with 2 decimals (prices 2), lire
// with 0; quantities with 2 decimals. Causals:
//   CAR  purchase load from a supplier (C +, F -> M), averages, last cost, purchases, expenses by value
//   SCA  sale unload to a customer (S +, M -> F), valued at the weighted average, sales
//   RES  return to a supplier (C -, F -> M)
//   TRA  transfer between warehouses (S +, M -> M), valued at the last cost
//   INV  opening values (V, C +, N -> M, QualeProgrQta 0), average of loads
//   CNT  counter only (N, + , M -> N, QualeProgrQta 2)
//   PRO  production load (C +, N -> M), kit causal "CMP"; CMP component unload (S +, M -> N)
// Articles: ART1, ART2 plain; TG with levels (LivGruppo1 "TAGLIE", two levels);
// VUOTO with LivGruppo1 an empty text; NOMAG not kept in stock.
class SuMagazzino : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test company, as the engine is given it.
    ContestoAzienda Contesto();

    // A movement header of 2024 in euro, supplier 08 01 000002, warehouse "01".
    void Testata(long numReg, const QString& causale, const QDate& data, const Valori& altri = {});
    // A staged detail row: quantity, unit value; ValTotale and ValEuro = qta × unit.
    void RigaApp(long numReg, long rigReg, const QString& articolo, double qta, double valUnitario,
                 const Valori& altri = {});
    // A staged level row of detail row `rigLiv`.
    void LivelloApp(long numReg, long rigLiv, const QString& l1, const QString& l2, double qta, double valUnitario,
                    const Valori& altri = {});
    // Takes the movement's lock (phase "0") and returns the recordset standing on it.
    QString Blocca(long numReg);
    // Stages and posts one movement of one detail row; the result of the re-posting.
    int Posta(long numReg, const QString& causale, const QDate& data, const QString& articolo, double qta,
              double valUnitario, const Valori& altriTestata = {});

    // The company's connection gives up at once on a row another connection
    // holds, so that a test sees the engine's answer to a held row.
    void SenzaAttesaSuiBlocchi();

    // One row of a query as texts "col=value" in the order asked, numbers with up to 4 decimals.
    QStringList Riga(const QString& sql);
    QList<QStringList> Righe(const QString& sql);
    QVariant Valore(const QString& sql);
    double Numero(const QString& sql);
    long Conta(const QString& tabella, const QString& condizione = QString());
    QString StatoLock(long numReg);

    MenuProva m_menu;
    FinestreProva m_finestre;
    std::unique_ptr<MessaggiScriptati> m_msg;
};
