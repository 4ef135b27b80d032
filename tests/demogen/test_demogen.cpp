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
    ASSERT_TRUE(base.Errore().isEmpty());
    ApplicaSchemaAzienda(base.Db(), Dialetto::Sqlite);
    OpzioniDemo opzioni = Opzioni(300, 4);
    opzioni.anni = 3;
    const RiepilogoDemo r = GeneraAziendaDemo(base.Db(), Dialetto::Sqlite, opzioni);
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
    EXPECT_EQ(Scalare(base.Db(), "SELECT COUNT(*) FROM LockGest").toInt(), 3);
    EXPECT_EQ(Scalare(base.Db(),
                      "SELECT COUNT(*) FROM LockGest WHERE Tipo = 'F' AND NumReg NOT IN "
                      "(SELECT NumRif FROM FatTest WHERE Anno = 2024)")
                  .toInt(),
              0);
}
