// The posting of a stock movement from its staging rows killed right after
// each of its writing statements, on the engine of the executable, then
// resumed from its lock's phase as the recovery does.
#include "platform/data/dbazienda.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/magazzinodemo.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

class UccisioniMag : public MotoreDisponibile {};

OpzioniMagazzino Opzioni()
{
    OpzioniMagazzino opzioni;
    opzioni.movimenti = 1;
    opzioni.righe = 3;
    opzioni.articoli = 10;
    return opzioni;
}

// A movement of three rows (with levels, serials and lots) posted for the
// first time, and posted again from a new version of its rows: killed after
// any statement, the next run ends as the run that was not killed.
TEST_P(UccisioniMag, RegistrazioneDaAppoggioUccisaAOgniScritturaFiniscePariAQuellaIntera)
{
    const QString programma = QStringLiteral(CARDELLO_RIPOSTAGGIO_PROCESSO);
    const QStringList movimento{QStringLiteral("2024"), QStringLiteral("1")};
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        db.Execute(conn, QStringLiteral("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) "
                                        "VALUES ('Euro', 2, 2, '/')"));
        QSqlDatabase sql = db.Database(conn);
        ScriviAnagraficheMagazzinoDemo(sql, db.DialettoConn(conn), Opzioni());
        ScriviMovimentiDemo(sql, db.DialettoConn(conn), Opzioni());
    });
    const QString riposta = azienda.Copia(QStringLiteral("riposta"));
    ASSERT_TRUE(CorsaFinita(programma, QStringList{riposta} + movimento));
    AziendaCopiabile::Apri(riposta, [](DbAzienda& db, const QString& conn) {
        OpzioniMagazzino opzioni = Opzioni();
        opzioni.seme = 8;
        QSqlDatabase sql = db.Database(conn);
        ScriviMovimentiDemo(sql, db.DialettoConn(conn), opzioni);
    });
    for (const QString& da : {azienda.Base(), riposta}) {
        SCOPED_TRACE(da == riposta ? "nuova registrazione" : "prima registrazione");
        const QString intera = azienda.Copia(QStringLiteral("intera"), da);
        ASSERT_TRUE(CorsaFinita(programma, QStringList{intera} + movimento));
        EXPECT_GT(
            UccidiERiprendi(azienda, da, programma, movimento, movimento + QStringList{QStringLiteral("riprendi")}, 20,
                            AziendaCopiabile::Foto(intera)),
            0);
    }
}

INSTANTIATE_TEST_SUITE_P(Motore, UccisioniMag, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

}  // namespace
