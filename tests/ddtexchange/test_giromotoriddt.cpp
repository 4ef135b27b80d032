/*
 * Sends DDTs from one database engine to the other and back through the exchange file, comparing
 * them at each stop. The rows that Ddt returns after a first load in the starting company are the
 * reference for both later loads. The second company is built on the spot: schema, additional
 * columns, then the master tables copied as SQL text. It is the current company only inside its
 * own block; after that, Carica works on the first one again.
 */
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/messaggi_scriptati.h"

#include <QFile>

namespace {

// The check pass refuses a record whose code is not in its table, so the second company needs
// these tables filled before it can load the file.
const QStringList kAnagrafiche{"FattDocumenti", "PianoConti", "TabIva",  "Monete",        "Pagamenti",
                               "Spese",         "Articoli",   "LivComp", "ArtUnitaMisura"};

// Takes the connection as a parameter so that it can read either company. Values are joined as
// text, so a null and an empty string look the same here.
QStringList RigheDi(DbAzienda& db, const QString& conn, const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const QList<CampoTabella> campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (const CampoTabella& c : campi) valori << rs.Value(nome, c.nome).toString();
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    return righe;
}

// The DDTs of a company without their keys and row numbers: every standard
// column but those, and the additional columns of the fixture.
QStringList Ddt(DbAzienda& db, const QString& conn)
{
    // Builds the column list in layout order without the names in chiavi: for the charges, Riga is
    // dropped and NotaSpesa added at the end.
    const auto colonne = [](const TracciatoDdt::Record& r, const QStringList& chiavi, const QStringList& altre) {
        QStringList c;
        for (const QString& nome : r.colonne + altre) {
            if (!chiavi.contains(nome)) c << nome;
        }
        return c.join(QStringLiteral(", "));
    };
    QStringList righe;
    // Rows are sorted by their data, not by the keys, which each load assigns anew.
    righe << RigheDi(db, conn,
                     QStringLiteral("SELECT ") + colonne(TracciatoDdt::Testata(), {"Anno", "NumRif"}, {})
                         + QStringLiteral(" FROM DdtTest ORDER BY DataRif"));
    righe << RigheDi(db, conn,
                     QStringLiteral("SELECT ") + colonne(TracciatoDdt::Spesa(), {"Riga"}, {"NotaSpesa"})
                         + QStringLiteral(" FROM DdtSpese ORDER BY Importo"));
    righe << RigheDi(db, conn,
                     QStringLiteral("SELECT ")
                         + colonne(TracciatoDdt::Dettaglio(), {"RigLiv", "RigDet", "Anno", "NumRif"}, {})
                         + QStringLiteral(" FROM DdtDett ORDER BY Descrizione"));
    righe << RigheDi(db, conn,
                     QStringLiteral("SELECT ")
                         + colonne(TracciatoDdt::Livello(), {"RigLiv", "Anno", "NumRif"}, {"Lotto"})
                         + QStringLiteral(" FROM DdtLiv ORDER BY Livello1, Livello2"));
    return righe;
}

// The file with line 1 compared without regard to case (PostgreSQL spells
// the additional columns in lower case) and the keys of DDT 2024/4 given.
QByteArray Confrontabile(QByteArray file, const QByteArray& numero4)
{
    const qsizetype fine = file.indexOf('\n');
    file.replace(0, fine, file.left(fine).toLower());
    return file.replace("\t2024\t4\t", "\t2024\t" + numero4 + "\t");
}

using GiroMotoriDdtTest = SuFileDdt;

// A file written on one engine loads into a company on the other with every
// value equal; that company's own file is the same but the keys, and it loads
// back into the first.
TEST_P(GiroMotoriDdtTest, AndataERitornoTraSqliteEPostgres)
{
    const Motore altro = GetParam() == Motore::Sqlite ? Motore::Postgres : Motore::Sqlite;
    if (!DatabaseProva::Disponibile(altro)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    const QByteArray andata = ScaricaESvuota();
    SvuotaDdt();
    Esegui("DELETE FROM LockGest");
    ScriviFile(andata);
    ASSERT_TRUE(Carica());
    const QStringList originali = Ddt(Db(), Conn());
    // Two headers, two charges, three detail rows and three level rows; without this check, empty
    // lists could later compare as equal.
    ASSERT_EQ(originali.size(), 2 + 2 + 3 + 3);
    SvuotaDdt();

    DatabaseProva b(altro);
    {
        QSqlDatabase sql = b.Db().Database(b.Conn());
        ApplicaSchemaAzienda(sql, b.Db().DialettoConn(b.Conn()));
    }
    // The loader drops the values of a column its table lacks, so the comparison would fail
    // without these. DdtLivApp needs Lotto too, since level rows are staged there before they
    // reach DdtLiv.
    for (const char* ddl :
         {"ALTER TABLE DdtSpese ADD COLUMN NotaSpesa VARCHAR", "ALTER TABLE DdtLiv ADD COLUMN Lotto VARCHAR",
          "ALTER TABLE DdtLivApp ADD COLUMN Lotto VARCHAR"}) {
        b.Db().Execute(b.Conn(), QString::fromLatin1(ddl));
    }
    const Dialetto dialettoB = b.Db().DialettoConn(b.Conn());
    for (const QString& tabella : kAnagrafiche) {
        RecDat rs;
        const QString nome =
            rs.Open(Db(), Conn(), QString(), QStringLiteral("SELECT * FROM ") + tabella, false, RsSolaLettura);
        const QList<CampoTabella> campi = rs.Fields(nome);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            QStringList colonne, valori;
            for (const CampoTabella& c : campi) {
                const QVariant v = rs.Value(nome, c.nome);
                colonne << c.nome;
                valori << (v.isValid() && !v.isNull() ? UtilComuni::ValoreSql(v, c.tipo, dialettoB)
                                                      : QStringLiteral("Null"));
            }
            // The three strings go into one arg call, so a percent sign and digit inside a copied
            // value are not taken for a placeholder.
            b.Db().Execute(
                b.Conn(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, colonne.join(u','), valori.join(u',')));
        }
        rs.Close(nome);
    }

    QByteArray ritorno;
    {
        const AziendaInstallata installata(b.Db(), b.Conn());
        ScriviFile(andata);
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
        EXPECT_EQ(Ddt(b.Db(), b.Conn()), originali);
        AvanzamentoNullo nullo;
        ScaricoDdt(ContestoAzienda::Corrente(), nullo).Esegui({QDate(2024, 4, 30), 0, {}, File()});
        ritorno = Leggi(File());
    }
    // The file sent out still has number 4, which becomes 2; the returned one already has 2 and
    // keeps it. Number 1 is the same in both.
    EXPECT_EQ(Confrontabile(ritorno, "2"), Confrontabile(andata, "2"));

    ScriviFile(ritorno);
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
    EXPECT_EQ(Ddt(Db(), Conn()), originali);
}

ISTANZIA_SU_MOTORE(GiroMotoriDdtTest);

}  // namespace
