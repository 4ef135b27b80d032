#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/demogen/impronta.h"
#include "tests/demogen/verifiche.h"
#include "tests/schema/basedatiprova.h"
#include "tests/schema/interrogazioni.h"
#include "tools/demogen/generatore.h"

#include <gtest/gtest.h>

namespace {

OpzioniDemo Opzioni(int documenti, uint64_t seme)
{
    OpzioniDemo opzioni;
    opzioni.azienda = QStringLiteral("azienda.db");
    opzioni.documenti = documenti;
    opzioni.seme = seme;
    opzioni.anno = 2024;
    return opzioni;
}

// Generates a company in a fresh SQLite database and returns its digest.
QByteArray Genera(const OpzioniDemo& opzioni)
{
    BaseDatiProva base(Dialetto::Sqlite);
    EXPECT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, opzioni);
    return ImprontaAzienda(base.Db());
}

// Generates 300 documents over 2022-2024 in a fresh SQLite database.
RiepilogoDemo GeneraTreAnni(BaseDatiProva& base, uint64_t seme)
{
    EXPECT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    OpzioniDemo opzioni = Opzioni(300, seme);
    opzioni.anni = 3;
    return GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, opzioni);
}

}  // namespace

TEST(GeneratoreDemo, StessoSemeStessiDati)
{
    const QByteArray prima = Genera(Opzioni(300, 7));
    EXPECT_EQ(Genera(Opzioni(300, 7)), prima);
    EXPECT_NE(Genera(Opzioni(300, 8)), prima);
}

TEST(GeneratoreDemo, CifreCoerenti)
{
    BaseDatiProva base(Dialetto::Sqlite);
    ASSERT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    const RiepilogoDemo r = GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, Opzioni(400, 3));
    EXPECT_EQ(r.ddt + r.fatture, 400);
    VerificaDocumenti(base.Db(), "Ddt");
    VerificaDocumenti(base.Db(), "Fat");
    VerificaMovimenti(base.Db());
    // What the rest of the demo relies on: foreign-currency and credit-note
    // invoices, level rows with sizes, serials, lots, lock rows.
    const QList<std::pair<QString, int>> minimi = {
        {"SELECT COUNT(*) FROM FatTest WHERE Moneta = 'USD'", 1},
        {"SELECT COUNT(*) FROM FatTest WHERE FattDocumento = 'NC'", 1},
        {"SELECT COUNT(*) FROM FatLiv WHERE Livello1 <> '~ç~'", 1},
        {"SELECT COUNT(*) FROM DdtMatr", 1},
        {"SELECT COUNT(*) FROM FattRintraccia", 1},
        {"SELECT COUNT(*) FROM LockGest", 3},
        {"SELECT COUNT(*) FROM FatXmlTest", 3},
    };
    for (const auto& [sql, minimo] : minimi) EXPECT_GE(Scalare(base.Db(), sql).toInt(), minimo) << sql.toStdString();
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM FatTest WHERE Stato = ''").toInt(), 0);
}

// What the jobs need of the demo company: customer translation codes within
// the 5 characters of TeamSystem (and so within Pragma's 6), general-account
// codes within Zucchetti's 6 digits, VAT translations within Zucchetti's 2
// characters, agents within the 3 characters of van sales, price lists that
// say whether their prices include VAT, DDTs of an earlier year still to
// export, credit rows of negative amount, and level rows only for the rows
// of articles with level groups (a row of an article without them is valued
// on itself, which CifreCoerenti checks).
TEST(GeneratoreDemo, DatiAdattiAiLavori)
{
    BaseDatiProva base(Dialetto::Sqlite);
    GeneraTreAnni(base, 2);
    const QString livelliSenzaGruppi = QStringLiteral(
        "SELECT COUNT(*) FROM %1Liv l INNER JOIN %1Dett d ON d.Anno = l.Anno AND d.NumRif = l.NumRif"
        " AND d.RigLiv = l.RigLiv INNER JOIN Articoli a ON a.Articolo = d.Articolo"
        " WHERE a.LivGruppo1 IS NULL AND a.LivGruppo2 IS NULL");
    const QStringList nessuno = {
        "SELECT COUNT(*) FROM PianoConti WHERE Tipo = '3' AND (CodTrascodifica IS NULL OR LENGTH(CodTrascodifica) > 5)",
        "SELECT COUNT(*) - COUNT(DISTINCT CodTrascodifica) FROM PianoConti WHERE Tipo = '3'",
        "SELECT COUNT(*) FROM PianoConti WHERE Tipo = '1' AND (CodTrascodifica IS NULL OR LENGTH(CodTrascodifica) > 6)",
        "SELECT COUNT(*) FROM TabTrascod WHERE Tabella = 'TabIva' AND LENGTH(CodExt) > 2",
        "SELECT COUNT(*) FROM Agenti WHERE LENGTH(Agente) > 3",
        "SELECT COUNT(*) FROM Listini WHERE Ivato IS NULL OR Ivato NOT IN ('S', 'N')",
        livelliSenzaGruppi.arg("Fat"),
        livelliSenzaGruppi.arg("Ddt"),
    };
    for (const QString& sql : nessuno) EXPECT_EQ(Scalare(base.Db(), sql).toInt(), 0) << sql.toStdString();
    const QStringList almenoUno = {
        "SELECT COUNT(*) FROM Listini WHERE Ivato = 'S'",
        "SELECT COUNT(*) FROM Listini WHERE Ivato = 'N'",
        "SELECT COUNT(*) FROM DdtTest WHERE Anno = 2023 AND Trasferito IS NULL AND Stato IS NOT NULL",
        "SELECT COUNT(*) FROM FatDett WHERE ValTotale < 0",
        "SELECT COUNT(*) FROM MovPnDettFatt WHERE Importo < 0",
    };
    for (const QString& sql : almenoUno) EXPECT_GE(Scalare(base.Db(), sql).toInt(), 1) << sql.toStdString();
}

// The stock causals the documents name move the stock as a company's do: the
// stock engine reads TipoMov "V" as the year's opening values and "O" as an
// order, so a sale or a return must be an ordinary movement ("N"); a sale
// discharges (CarScar "S" with the plain sign "+"), a credit note's return
// loads.
TEST(GeneratoreDemo, CausaliDiMagazzinoDeiDocumentiMuovonoLaGiacenza)
{
    BaseDatiProva base(Dialetto::Sqlite);
    ASSERT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, Opzioni(40, 1));
    const QString causali = QStringLiteral(
        "SELECT COUNT(*) FROM FattDocumenti d INNER JOIN MagCausali c ON c.MagCausale = d.MagCausale WHERE ");
    EXPECT_EQ(Scalare(base.Db(), causali + "c.TipoMov <> 'N'").toInt(), 0);
    EXPECT_EQ(Scalare(base.Db(), causali + "d.Segno = '+'").toInt(), 2);
    EXPECT_EQ(Scalare(base.Db(), causali + "d.Segno = '+' AND c.CarScar = 'S' AND c.Segno = '+'").toInt(), 2);
    EXPECT_EQ(Scalare(base.Db(), causali + "d.Segno = '-' AND c.CarScar = 'C' AND c.Segno = '+'").toInt(), 1);
}

TEST(GeneratoreDemo, ErroreAnnullaTutto)
{
    BaseDatiProva base(Dialetto::Sqlite);
    ASSERT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    Esegui(base.Db(), "INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('D', 2024, 5)");
    EXPECT_THROW(GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, Opzioni(10, 1)), ErroreRuntime);
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM Monete").toInt(), 0);
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM LockGest").toInt(), 1);
}

// The demo spreads its documents over the last years, each year numbered
// from 1; only the last year is at work, so the lock rows of its interrupted
// jobs name its documents and the earlier years are wholly posted.
TEST(GeneratoreDemo, DocumentiSuPiuAnniBlocchiSoloNellUltimo)
{
    BaseDatiProva base(Dialetto::Sqlite);
    const RiepilogoDemo r = GeneraTreAnni(base, 4);
    EXPECT_EQ(r.ddt + r.fatture, 300);
    for (int anno : {2022, 2023, 2024}) {
        for (const char* tabella : {"FatTest", "DdtTest"}) {
            const QString dove = QStringLiteral(" FROM %1 WHERE Anno = %2").arg(QLatin1String(tabella)).arg(anno);
            EXPECT_GE(Scalare(base.Db(), "SELECT COUNT(*)" + dove).toInt(), 40) << tabella << anno;
            EXPECT_EQ(Scalare(base.Db(), "SELECT MIN(NumRif)" + dove).toInt(), 1) << tabella << anno;
        }
    }
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM FatTest WHERE Anno < 2024 AND Stato <> 'C'").toInt(), 0);
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM LockGest WHERE Anno <> 2024").toInt(), 0);
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM LockGest").toInt(), 4);
    // The interrupted posting names a printed invoice not yet posted: the ledger recovery can resume it.
    EXPECT_EQ(Scalare(base.Db(),
                      "SELECT COUNT(*) FROM LockGest l INNER JOIN FatTest f ON f.Anno = l.Anno AND f.NumRif = l.NumReg"
                      " WHERE l.Tipo = 'F' AND l.Gestione = '4' AND l.Stato = '1' AND f.Stato = 'S'")
                  .toInt(),
              1);
    EXPECT_EQ(Scalare(base.Db(),
                      "SELECT COUNT(*) FROM LockGest WHERE Tipo = 'F' AND NumReg NOT IN "
                      "(SELECT NumRif FROM FatTest WHERE Anno = 2024)")
                  .toInt(),
              0);
}
