// The invoice purge killed right after each of its writing statements, on
// the engine of the executable, then run again as a new program: the purge
// is one transaction, so every kill leaves the company as it was, and the
// run again ends as the run that was not killed. On PostgreSQL the orphan
// rows are counted on a second connection while the run deletes: a kill
// then loses nothing either.
#include "platform/data/dbazienda.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/generatore.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2023;

class UccisioniCancellazione : public MotoreDisponibile {};

TEST_P(UccisioniCancellazione, CancellazioneUccisaAOgniScritturaRiprendeEFiniscePariAQuellaIntera)
{
    const QString programma = QStringLiteral(CARDELLO_CANCELLAZIONE_PROCESSO);
    const QStringList anno{QString::number(kAnno)};
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        OpzioniDemo opzioni;
        opzioni.documenti = 120;
        opzioni.anno = kAnno;
        opzioni.anni = 2;
        GeneraAziendaDemo(sql, db.DialettoConn(conn), opzioni);
        // The demo leaves invoice jobs interrupted, whose locks would refuse the purge.
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
    });
    const QString intera = azienda.Copia(QStringLiteral("intera"));
    ASSERT_TRUE(CorsaFinita(programma, QStringList{intera} + anno));
    const Istantanea attesa = AziendaCopiabile::Foto(intera);
    // Killed, the company is as it was, or as the whole run leaves it when
    // the kill came after the commit: never a purge in part.
    const Istantanea prima = AziendaCopiabile::Foto(azienda.Base());
    ASSERT_NE(prima, attesa) << "la cancellazione non ha cancellato nulla";
    const auto uccisa = [&](const QString& copia) {
        const Istantanea dopo = AziendaCopiabile::Foto(copia);
        EXPECT_TRUE(dopo == prima || dopo == attesa) << DescriviDifferenze(prima, dopo);
        return anno;
    };
    EXPECT_GT(UccidiERiprendi([&azienda](const QString& nome, const QString& da) { return azienda.Copia(nome, da); },
                              azienda.Base(), programma, anno, uccisa, 25, attesa),
              0);
}

ISTANZIA_SU_MOTORE(UccisioniCancellazione);

}  // namespace
