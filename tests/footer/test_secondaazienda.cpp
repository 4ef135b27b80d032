#include "engines/ledger/contabmovpn.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/creamovdiba.h"
#include "frame/locks/comlock.h"
#include "platform/progress/avanzamento.h"
#include "tests/footer/fixturepiede.h"
#include "tests/posting/aziendacontab.h"
#include "tests/stock/aziendamag.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/secondaazienda.h"

#include <gtest/gtest.h>

namespace {

// The company of the footer and of the payment schedule is the one they are
// given: with the program's globals on a second, empty company (a SQLite file,
// so that on the PostgreSQL run the global dialect differs too) every read
// still goes to the first and nothing reaches the second.
class SecondaAziendaPiede : public SuPiede {
protected:
    void SetUp() override
    {
        SuPiede::SetUp();
        if (IsSkipped()) return;
        // A bill-stamp expense: 1.25 % of each of the two monthly instalments of
        // TS2, rounded up to 0.10, at least 1.00; the customer's excluded months
        // come from PianoConti.
        MastroSpesa(QStringLiteral("TB"), {{"ImportoLire", 0.1}, {"SoggScontoPagam", "S"}, {"ImportoMin", 1.0}});
        Inserisci(QStringLiteral("Pagamenti"),
                  {{"Pagamento", "TS2"}, {"PagTipo", "TR"}, {"NumScad", 2}, {"Periodicita", "M"}, {"NumGGMM", 1}});
        Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}});
    }
};

TEST_P(SecondaAziendaPiede, PiedeEScadenzeLeggonoSoloLaPropriaAzienda)
{
    // 1,000.00 exempt and 100.00 at 22 %, in two bills of 561.00: 1.25 % is 7.0125, 7.10 of stamp each.
    Testata(1, {{"Bolli", "S"}, {"Pagamento", "TS2"}});
    Riga(1, 1, QStringLiteral("E2"), 1000);
    Riga(1, 2, QStringLiteral("22"), 100);
    RigaSpesa(1, 1, QStringLiteral("TB"), {{"TipoAddebito", "T"}, {"Iva", "E15"}, {"Percentuale", 1.25}});

    SecondaAzienda seconda(Motore::Sqlite);
    const auto piede = Calcola(1);
    ASSERT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    EXPECT_EQ(piede->odTotMerce, C(1100));
    EXPECT_EQ(piede->odTotIva, C(22));
    EXPECT_EQ(piede->oiSpeseScadNum(), 2);
    EXPECT_EQ(piede->odSpeseScad(1), 7.1);
    EXPECT_EQ(piede->odSpeseScad(2), 7.1);
    EXPECT_EQ(piede->odTotBolli, C(14.20));
    EXPECT_EQ(piede->odTotFattura, C(1136.20));
    EXPECT_EQ(piede->ogIve.ogIva(QStringLiteral("E15")).odCPImpon(QStringLiteral("0405000TB"), true), C(14.20));

    const Scadenze scadenze = CalcolaScadenze(QStringLiteral("TS2"), 1000, 220);
    EXPECT_EQ(scadenze.errori, 0) << scadenze.testo.toStdString();
    EXPECT_EQ(scadenze.rate, 2);
    EXPECT_EQ(scadenze.date, (QList<QDate>{QDate(), QDate(2024, 4, 15), QDate(2024, 5, 15)}));
    EXPECT_EQ(scadenze.importi, (QList<double>{0, 610, 610}));

    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

ISTANZIA_SU_MOTORE(SecondaAziendaPiede);

// So is the company of the stock engine: a purchase load posted (warehouse
// progressive, yearly costs, the supplier's last price) and a kit exploded
// into a production and a component movement, each posted, with the
// program's globals on the second company, write only the first.
class SecondaAziendaMagazzino : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        if (IsSkipped()) return;
        Inserisci("Articoli", {{"Articolo", "KIT"},
                               {"Descrizione", "Kit di montaggio"},
                               {"ArtUM", "PZ"},
                               {"ArtMag", "S"},
                               {"DistBase", "1"},
                               {"FlagLivLis", 0}});
        Inserisci(
            "ArtLegami",
            {{"ArticoloPadre", "KIT"}, {"ArticoloFiglio", "ART1"}, {"Qta", 2.0}, {"UM", "PZ"}, {"QualeImporto", "M"}});
        Esegui("UPDATE Articoli SET DistBase = '3' WHERE Articolo = 'ART1'");
    }
};

TEST_P(SecondaAziendaMagazzino, MovimentiDiMagazzinoScrivonoSoloNellaPropriaAzienda)
{
    Testata(1, "CAR", QDate(2024, 3, 15));
    RigaApp(1, 1, "ART1", 10, 4.25);
    QString lock = Blocca(1);
    Testata(2, "SCA", QDate(2024, 3, 16));
    RigaApp(2, 1, "KIT", 1, 0);

    SecondaAzienda seconda(Motore::Sqlite);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    SbloccaDocumento(lock, true);
    int annoProd = 0, annoComp = 0;
    long numProd = 0, numComp = 0;
    EXPECT_TRUE(CreaMovDiBa(Contesto(), m_finestre, "PRO", "01", 2024, 2, "16/03/2024", annoProd, numProd, annoComp,
                            numComp, "", "S"));

    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, ValCarico, QtaScarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "10", "42.5", "2"}, {"KIT", "1", "8.5", "0"}}));
    EXPECT_EQ(Riga("SELECT MedioPonderale, CostoUltimo FROM ArticoliCosti WHERE Articolo = 'ART1'"),
              (QStringList{"4.25", "4.25"}));
    EXPECT_EQ(Riga("SELECT CostoUltimo FROM ArticoliFor WHERE Articolo = 'ART1'"), QStringList{"4.25"});
    EXPECT_EQ(Conta("LockGest"), 0);

    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

ISTANZIA_SU_MOTORE(SecondaAziendaMagazzino);

// The same for the ledger transfer and the posting: with the program's
// globals on the second company, they read and write only the one given.
class SecondaAziendaContab : public SuContab {
protected:
    long Righe(const QString& tabella) { return Conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabella); }
    MessaggiScriptati m_msg;
};

TEST_P(SecondaAziendaContab, TrasferimentoLeggeSoloLaPropriaAzienda)
{
    Fattura(1, {{"Pagamento", "TR2"}});
    ASSERT_EQ(Registra(1).nerr, 0);
    SecondaAzienda seconda(Motore::Sqlite);
    ArgContabMovPn a;
    a.piAnno = 2024;
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("MovPnTesFatt")), 0);
    EXPECT_GT(Righe(QStringLiteral("MovPnTes")), 0);
    EXPECT_GT(Righe(QStringLiteral("Scadenze")), 0);
    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

TEST_P(SecondaAziendaContab, ContabilizzazioneLeggeSoloLaPropriaAzienda)
{
    Parametro("CauCon.CausFatt", "V");
    int numRif = 0;
    for (const char* modo : {"A", "D"}) {
        SCOPED_TRACE(modo);
        Fattura(++numRif, {{"Pagamento", "TR2"}});
        Parametro("Fat.ContFatt", QString::fromLatin1(modo));
        Parametro("Fat.FattCreaScad", "S");
        SecondaAzienda seconda(Motore::Sqlite);
        scContabFat run(Azienda());
        run.otFinoAData = QDate(2024, 12, 31);
        AvanzamentoNullo avanzamento;
        run.LanciaContab(avanzamento);
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FatTest WHERE Stato = 'C'")), numRif);
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Scadenze WHERE NumProt = %1").arg(numRif)), 1);
        const QStringList tocchi = seconda.Tocchi();
        EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
    }
}

ISTANZIA_SU_MOTORE(SecondaAziendaContab);

}  // namespace
