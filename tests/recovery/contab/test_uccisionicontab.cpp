// The ledger recovery's steps killed after their writing statements, on the
// engine of the executable (SQLite files or PostgreSQL databases): the
// posting and the un-posting of the invoices stopped halfway, then their
// recovery ("&Esegui", and the release of a transit entry where it is
// offered) killed after a spread of its statements and run again as a new
// program, reaches the end of the recovery that was not killed.
#include "platform/data/dbazienda.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/interruzione.h"
#include "tests/support/sumotore.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kProgramma = QStringLiteral(CARDELLO_RIPRESACONTAB_PROCESSO);

// The journal row of the invoice job `gestione` on the company: number and phase; empty when there is none.
QStringList ArgomentiLavoro(const QString& file, const QString& gestione)
{
    QStringList lavoro;
    AziendaCopiabile::Apri(file, [&](DbAzienda& db, const QString& conn) {
        const QList<QVariant> riga = db.LeggiRigaConValori(
            conn, QStringLiteral("SELECT NumReg, Stato FROM LockGest WHERE Tipo = 'F' AND Gestione = ?"), {gestione});
        if (!riga.isEmpty()) lavoro << riga.value(0).toString() << riga.value(1).toString();
    });
    return lavoro;
}

class UccisioniContab : public ::testing::TestWithParam<Motore> {
protected:
    static void SetUpTestSuite()
    {
        if (DatabaseProva::Disponibile(CARDELLO_MOTORE_PROVA))
            azienda = std::make_unique<AziendaCopiabile>(CARDELLO_MOTORE_PROVA, &AziendaRipresaContab::Genera);
    }
    static void TearDownTestSuite() { azienda.reset(); }
    void SetUp() override
    {
        if (!azienda) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
    static QString Base() { return azienda->Base(); }
    static QString Copia(const QString& nome, const QString& da) { return azienda->Copia(nome, da); }
    // How many kills a recovery gets: each costs a copy of the company and
    // four programs, several seconds on PostgreSQL.
    static int Uccisioni() { return CARDELLO_MOTORE_PROVA == Motore::Sqlite ? 8 : 4; }

    // The recovery of the job `gestione` of the company, its question answered with `risposta`: the arguments after
    // the company, read from where the job stands on it (the first ones when it has no job left).
    static QStringList Recupero(const QString& file, const QString& gestione, int risposta, const QStringList& prima)
    {
        const QStringList lavoro = ArgomentiLavoro(file, gestione);
        if (lavoro.isEmpty()) return prima;
        return {QStringLiteral("A"),
                QStringLiteral("S"),
                QStringLiteral("recupera"),
                gestione,
                lavoro.value(1),
                QString::number(AziendaRipresaContab::kAnno),
                lavoro.value(0),
                QString::number(risposta)};
    }

    // The job `lavoro` (posting or un-posting) killed after a fifth, two fifths ... of its writing statements on
    // copies of `da`; each stop that left the job `gestione` is recovered with each answer that writes, killed and
    // resumed. Returns the recoveries killed.
    static int UccidiIlLavoroEIlRecupero(const QString& da, const QStringList& lavoro, const QString& gestione)
    {
        const QStringList argomenti = QStringList{QStringLiteral("A"), QStringLiteral("S")} + lavoro;
        const int scritture =
            ScrittureDellaCorsa(kProgramma, QStringList{Copia(QStringLiteral("conta"), da)} + argomenti);
        EXPECT_GT(scritture, 2);
        int recuperi = 0;
        for (const int k : ScrittureDaUccidere(scritture, 6).mid(1, 4)) {
            SCOPED_TRACE(
                QStringLiteral("lavoro ucciso dopo la scrittura %1 di %2").arg(k).arg(scritture).toStdString());
            const QString interrotta = Copia(QStringLiteral("interrotta"), da);
            EXPECT_TRUE(UccisaAllaScrittura(kProgramma, QStringList{interrotta} + argomenti, k));
            if (ArgomentiLavoro(interrotta, gestione).isEmpty()) continue;
            for (const int risposta : {1, 2}) {
                SCOPED_TRACE(risposta);
                const QStringList recupero = Recupero(interrotta, gestione, risposta, {});
                const QString intera = Copia(QStringLiteral("intera"), interrotta);
                EXPECT_TRUE(CorsaFinita(kProgramma, QStringList{intera} + recupero));
                const Istantanea attesa = AziendaCopiabile::Foto(intera);
                if (attesa == AziendaCopiabile::Foto(interrotta)) continue;
                recuperi +=
                    UccidiERiprendi([](const QString& nome, const QString& origine) { return Copia(nome, origine); },
                                    interrotta, kProgramma, recupero,
                                    [&](const QString& copia) { return Recupero(copia, gestione, risposta, recupero); },
                                    Uccisioni(), AziendaCopiabile::Foto(intera));
            }
        }
        return recuperi;
    }

    static inline std::unique_ptr<AziendaCopiabile> azienda;
};

TEST_P(UccisioniContab, RecuperoDellaContabilizzazioneUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    EXPECT_GT(UccidiIlLavoroEIlRecupero(Base(), {QStringLiteral("contabilizza")}, QStringLiteral("4")), 0);
}

TEST_P(UccisioniContab, RecuperoDellaDecontabilizzazioneUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    const QString contabilizzata = Copia(QStringLiteral("contabilizzata"), Base());
    ASSERT_TRUE(CorsaFinita(
        kProgramma, {contabilizzata, QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("contabilizza")}));
    EXPECT_GT(UccidiIlLavoroEIlRecupero(contabilizzata, {QStringLiteral("decontabilizza"), QStringLiteral("1")},
                                        QStringLiteral("7")),
              0);
}

INSTANTIATE_TEST_SUITE_P(Motore, UccisioniContab, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

}  // namespace
