// An invoice whose deletion the suite stopped at "6" (its sources given back
// at "D" before), on the engine of the executable: the recovery answered
// with every button it offers, its "&Completa" killed after each of its
// writing statements and the recovery run again with every button, and the
// suite's own deletion killed after each of its statements past "6". No end
// leaves a header without rows, nor a live invoice beside a source order
// that still exists, which the invoice no longer counts on.
#include "frame/core/globali.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "tests/recovery/basecaso.h"
#include "tests/recovery/corsapasso.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/interruzione.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

const QStringList kTutti{"&Completa", "&Riabilita", "&Annulla"};
const QStringList kSenzaRiabilita{"&Completa", "&Annulla"};

struct CasoCancellazione {
    const char* nome;
    QStringList fixture;  // on the company before the deletion: invoice 1 is made from orders 1 and 2
    int faseSei;          // the deletion's phase write that is "6"
    bool riabilitabile;   // whole at "6", "&Riabilita" is offered
};

void PrintTo(const CasoCancellazione& caso, std::ostream* os)
{
    *os << caso.nome;
}

std::string NomeCancellazione(const ::testing::TestParamInfo<CasoCancellazione>& info)
{
    return std::string(info.param.nome) + '_' + NomeMotore(CARDELLO_MOTORE_PROVA).toStdString();
}

// What a copy of the company holds of invoice 1 and its orders.
struct Stato {
    bool testata = false;
    long righe = 0;
    bool lock = false;         // the deletion's journal row is still there
    long ordiniEsistenti = 0;  // the source orders its rows name that still exist
};

Stato Leggi(const QString& copia)
{
    Stato stato;
    AziendaCopiabile::Apri(copia, [&stato](DbAzienda& db, const QString& conn) {
        const auto conta = [&](const char* sql) {
            return db.LeggiRigaConValori(conn, QLatin1String(sql), {}).value(0).toLongLong();
        };
        stato.testata = conta("SELECT COUNT(*) FROM FatTest WHERE Anno = 2024 AND NumRif = 1") > 0;
        stato.righe = conta("SELECT COUNT(*) FROM FatDett WHERE Anno = 2024 AND NumRif = 1");
        stato.lock = conta("SELECT COUNT(*) FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = 1") > 0;
        stato.ordiniEsistenti = conta(
            "SELECT COUNT(*) FROM OrdVenTest WHERE Anno = 2024 AND NumRif IN (SELECT NumRifProv FROM FatDett WHERE "
            "Anno = 2024 AND NumRif = 1 AND TipoProv = 'O')");
    });
    return stato;
}

// The recovery of invoice 1 at "6" run in this process on `copia`, its
// question answered with the `pulsante`-th button: the buttons offered.
QStringList Recupera(const QString& copia, int pulsante)
{
    QStringList offerti;
    AziendaCopiabile::Apri(copia, [&](DbAzienda& db, const QString& conn) {
        AziendaInstallata installata(db, conn);
        MenuProva menu;
        menu.utente = QLatin1String(UtenteAggiornamento);
        ggMenuClient = &menu;
        MessaggiScriptati msg;
        msg.Rispondi(pulsante);
        const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
        CorsaPasso(DialogoRipristino::Fatture, contesto, QStringLiteral("F"), 2024, 1);
        ggMenuClient = nullptr;
        if (!msg.Mostrati().isEmpty()) offerti = msg.Mostrati().first().pulsanti;
    });
    return offerti;
}

class CancellazioneFermaASei : public ::testing::TestWithParam<CasoCancellazione> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(CARDELLO_MOTORE_PROVA)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_azienda = NuovaAzienda(CARDELLO_MOTORE_PROVA, Base::Cancellazione);
        AziendaCopiabile::Apri(m_azienda->Base(), [](DbAzienda& db, const QString& conn) {
            for (const QString& sql : GetParam().fixture) db.Execute(conn, sql);
        });
    }

    // The suite's deletion of invoice 1 on `copia`, killed right after its
    // `fase`-th committed phase write, or (`scrittura` above 0) right after
    // its `scrittura`-th writing statement: true when it died there.
    static bool Cancella(const QString& copia, int fase, int scrittura = 0)
    {
        const QStringList argomenti{copia, QStringLiteral("cancella"), QStringLiteral("1")};
        if (scrittura > 0) return UccisaAllaScrittura(Programma(Base::Cancellazione), argomenti, scrittura);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), QString::number(fase));
        return EseguiOInterrompi(Programma(Base::Cancellazione), argomenti, 0, nullptr, ambiente);
    }

    // Answers the recovery of `copia` with each button it offers, each on a
    // fresh copy, and checks every end: the buttons offered are those of a
    // document that `riabilitabile` says; "&Riabilita" gives back an invoice
    // whole and named by no existing order; no end is an invoice without
    // its lock row whose header has no rows.
    void RispondiConOgniPulsante(const QString& copia, bool riabilitabile)
    {
        const Stato prima = Leggi(copia);
        const QStringList attesi = riabilitabile ? kTutti : kSenzaRiabilita;
        for (int pulsante = 1; pulsante <= attesi.size(); ++pulsante) {
            SCOPED_TRACE(attesi[pulsante - 1].toStdString());
            const QString risposta = m_azienda->Copia(QStringLiteral("risposta"), copia);
            EXPECT_EQ(Recupera(risposta, pulsante), attesi);
            const Stato dopo = Leggi(risposta);
            if (dopo.testata && !dopo.lock) {
                EXPECT_GT(dopo.righe, 0) << "una fattura viva senza righe";
                EXPECT_EQ(dopo.ordiniEsistenti, 0) << "una fattura viva accanto ai suoi ordini riaperti";
            }
            const QString& premuto = attesi[pulsante - 1];
            if (premuto == u"&Completa") {
                EXPECT_FALSE(dopo.testata);
                EXPECT_EQ(dopo.righe, 0);
                EXPECT_FALSE(dopo.lock);
            } else if (premuto == u"&Riabilita") {
                EXPECT_TRUE(dopo.testata);
                EXPECT_EQ(dopo.righe, prima.righe);
                EXPECT_FALSE(dopo.lock);
            } else {
                EXPECT_EQ(dopo.testata, prima.testata);
                EXPECT_EQ(dopo.righe, prima.righe);
                EXPECT_TRUE(dopo.lock);
            }
        }
    }

    std::unique_ptr<AziendaCopiabile> m_azienda;
};

TEST_P(CancellazioneFermaASei, OgniRispostaEOgniCompletaUccisaLascianoUnaFatturaInteraOCancellata)
{
    const CasoCancellazione& caso = GetParam();
    const QString ferma = m_azienda->Copia(QStringLiteral("ferma"));
    ASSERT_TRUE(Cancella(ferma, caso.faseSei));
    ASSERT_EQ(Giornale(ferma).section(u' ', 0, 0).toStdString(), "F/1/F@6");
    const Stato aSei = Leggi(ferma);
    ASSERT_TRUE(aSei.testata);
    ASSERT_GT(aSei.righe, 0);
    {
        SCOPED_TRACE("fermata a 6");
        RispondiConOgniPulsante(ferma, caso.riabilitabile);
    }

    // "&Completa" is one unit: killed after any of its statements it leaves
    // the invoice whole, and "&Riabilita" where it was offered.
    const QStringList completa{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("F"),
                               QStringLiteral("1"), QStringLiteral("1")};
    const int scritture = ScrittureDellaCorsa(
        Programma(Base::Cancellazione), QStringList{m_azienda->Copia(QStringLiteral("intera"), ferma)} + completa);
    ASSERT_GT(scritture, 1);
    for (int scrittura = 1; scrittura < scritture; ++scrittura) {
        SCOPED_TRACE(
            QStringLiteral("completa uccisa alla scrittura %1 di %2").arg(scrittura).arg(scritture).toStdString());
        const QString uccisa = m_azienda->Copia(QStringLiteral("uccisa"), ferma);
        ASSERT_TRUE(UccisaAllaScrittura(Programma(Base::Cancellazione), QStringList{uccisa} + completa, scrittura));
        const Stato dopo = Leggi(uccisa);
        EXPECT_TRUE(dopo.testata);
        EXPECT_EQ(dopo.righe, aSei.righe);
        EXPECT_TRUE(dopo.lock);
        RispondiConOgniPulsante(uccisa, caso.riabilitabile);
    }
}

// The suite's own deletion empties the tables one statement at a time:
// killed after any of them past "6", the invoice has no rows left and is
// offered no "&Riabilita".
TEST_P(CancellazioneFermaASei, LaCancellazioneDellaSuiteUccisaDopoSeiNonSiRiabilita)
{
    const int scritture = ScrittureDellaCorsa(
        Programma(Base::Cancellazione),
        {m_azienda->Copia(QStringLiteral("intera")), QStringLiteral("cancella"), QStringLiteral("1")});
    ASSERT_GT(scritture, 0);
    int dopoSei = 0;
    for (int scrittura = 1; scrittura < scritture; ++scrittura) {
        const QString uccisa = m_azienda->Copia(QStringLiteral("uccisa"));
        ASSERT_TRUE(Cancella(uccisa, 0, scrittura));
        if (!Giornale(uccisa).contains(QStringLiteral("F/1/F@6"))) continue;
        const Stato stato = Leggi(uccisa);
        // The "6" written, no table emptied yet: the case's own answer at "6".
        if (stato.righe > 0) continue;
        SCOPED_TRACE(QStringLiteral("uccisa alla scrittura %1 di %2").arg(scrittura).arg(scritture).toStdString());
        ++dopoSei;
        RispondiConOgniPulsante(uccisa, false);
    }
    // The invoice's ten tables, the last of them its header, before its lock row goes.
    EXPECT_EQ(dopoSei, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Fatture, CancellazioneFermaASei,
    ::testing::Values(
        // Its orders given back at "D" (their phases "L" and "M"), and still there.
        CasoCancellazione{"DaDueOrdini", {}, 5, false},
        CasoCancellazione{"SenzaProvenienza",
                          {QStringLiteral("UPDATE FatTest SET Provenienza = NULL"),
                           QStringLiteral("UPDATE FatDett SET TipoProv = NULL, AnnoRifProv = NULL, NumRifProv = NULL, "
                                          "RigaRifProv = NULL"),
                           QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'O'")},
                          1,
                          true},
        CasoCancellazione{"OrdiniCancellatiPrima",
                          {QStringLiteral("DELETE FROM OrdVenDett"), QStringLiteral("DELETE FROM OrdVenTest"),
                           QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'O'")},
                          1,
                          true}),
    NomeCancellazione);

}  // namespace
