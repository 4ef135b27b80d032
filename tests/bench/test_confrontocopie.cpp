#include "bench/improntetabelle.h"
#include "platform/data/cursore.h"
#include "tests/support/sumotore.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// A small company: invoice headers of 2023 and 2024 (one with a note longer
// than a page), five rows each, and a table without a key. The reference
// copy purges 2023 with one statement per table; each case does the same
// work its own way on a second copy, and the comparison must find that copy
// equal or name the table and the row that differ.
class ConfrontoCopieTest : public MotoreDisponibile {
protected:
    void SetUp() override
    {
        MotoreDisponibile::SetUp();
        if (IsSkipped()) return;
        m_base = std::make_unique<DatabaseProva>(GetParam());
        DatabaseProva& b = *m_base;
        b.Applica(QStringLiteral(
            "CREATE TABLE Testate (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, Cliente VARCHAR COLLATE NOCASE,"
            " Totale NUMERIC(19,4), DataDoc DATE, Nota TEXT COLLATE NOCASE, PRIMARY KEY (Anno, NumRif));"
            "CREATE TABLE Righe (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, Riga INTEGER NOT NULL,"
            " Articolo VARCHAR COLLATE NOCASE, Qta DOUBLE PRECISION, Importo NUMERIC(19,4),"
            " PRIMARY KEY (Anno, NumRif, Riga));"
            "CREATE TABLE Registro (Voce VARCHAR COLLATE NOCASE, Valore INTEGER)"));
        b.Db().BeginTrans(b.Conn());
        for (int anno : {2023, 2024}) {
            for (int n = 1; n <= 40; ++n) {
                const QString nota = anno == 2024 && n == 10 ? QString(6000, u'è') : QStringLiteral("nota d'esempio");
                b.Db().EseguiConValori(
                    b.Conn(), QStringLiteral("INSERT INTO Testate VALUES (?, ?, ?, ?, ?, ?)"),
                    {anno, n, QStringLiteral("cliente %1").arg(n), n * 1.5, QDate(anno, 1 + n % 12, 1 + n % 28), nota});
                for (int r = 1; r <= 5; ++r)
                    b.Db().EseguiConValori(b.Conn(), QStringLiteral("INSERT INTO Righe VALUES (?, ?, ?, ?, ?, ?)"),
                                           {anno, n, r, QStringLiteral("ART%1").arg(r), r * 0.5, r * 1.1 + n});
            }
        }
        b.Db().Execute(b.Conn(), QStringLiteral("INSERT INTO Registro VALUES ('a', 1), ('b', 2), ('b', 2)"));
        b.Db().CommitTrans(b.Conn());
        b.Chiudi();
    }

    // Runs `sql` (statements separated by ";") on a fresh copy and compares
    // it with `confronto`; with `letturaAperta`, while another connection
    // still reads the copy as it was, which keeps the copy's log out of its file.
    void Confronta(ConfrontoCopie& confronto, const QString& cosa, const QString& sql, bool letturaAperta = false)
    {
        DatabaseProva copia(GetParam(), *m_base);
        DbAzienda altro;
        std::optional<Cursore> lettura;
        if (letturaAperta) {
            lettura.emplace(altro, altro.ApriConnessione(copia.NomeDb()), QStringLiteral("SELECT * FROM Righe"));
            lettura->Avanza();
        }
        copia.Applica(sql);
        confronto.Confronta(cosa, copia.Db(), copia.Conn());
    }

    // What the comparison with the reference says of a copy that ran `sql`
    // (lower-cased: PostgreSQL spells the names so), and whether it found them
    // equal; with `letturaAperta`, both the reference and the copy are read
    // while another connection reads them as they were.
    std::pair<std::string, bool> Confronto(const QString& sql, bool letturaAperta = false)
    {
        ConfrontoCopie confronto(QStringLiteral("lavoro"));
        Confronta(confronto, QStringLiteral("primo"), kLavoro, letturaAperta);
        testing::internal::CaptureStderr();
        Confronta(confronto, QStringLiteral("secondo"), sql, letturaAperta);
        return {QString::fromStdString(testing::internal::GetCapturedStderr()).toLower().toStdString(),
                confronto.Uguali()};
    }

    // The reference's work: each table's rows of 2023 by one statement.
    static inline const QString kLavoro =
        QStringLiteral("DELETE FROM Righe WHERE Anno = 2023; DELETE FROM Testate WHERE Anno = 2023");
    // The same rows deleted one document at a time, the last first: other pages, the same rows.
    static QString UnoAllaVolta()
    {
        QStringList sql;
        for (int n = 40; n >= 1; --n) {
            sql.append(QStringLiteral("DELETE FROM Righe WHERE Anno = 2023 AND NumRif = %1").arg(n));
            sql.append(QStringLiteral("DELETE FROM Testate WHERE Anno = 2023 AND NumRif = %1").arg(n));
        }
        return sql.join(u';');
    }

    std::unique_ptr<DatabaseProva> m_base;
};

TEST_P(ConfrontoCopieTest, LaStessaOperaFattaAltrimentiEUguale)
{
    // The rows of 2024 written again with their own values: other row versions, the same rows.
    const QString riscritte = QStringLiteral(";UPDATE Righe SET Importo = Importo WHERE Anno = 2024");
    for (const QString& sql : {kLavoro, UnoAllaVolta(), UnoAllaVolta() + riscritte}) {
        const auto [detto, uguali] = Confronto(sql);
        EXPECT_TRUE(uguali) << detto;
        EXPECT_EQ(detto, "");
    }
    // A read of each copy as it was before the work: the reference is kept as
    // SQLite writes it anew, the copy read row by row, and found equal all the same.
    for (const QString& sql : {kLavoro, UnoAllaVolta()}) {
        const auto [detto, uguali] = Confronto(sql, true);
        EXPECT_TRUE(uguali) << detto;
        EXPECT_EQ(detto, "");
    }
}

TEST_P(ConfrontoCopieTest, UnaCopiaDiversaNominaLaTabellaELaPrimaRigaDiversa)
{
    struct Caso {
        const char* nome;
        QString guasto;  // run after the same work done otherwise
        std::string atteso;
    };
    const QList<Caso> casi{
        {"un importo",
         QStringLiteral("UPDATE Righe SET Importo = Importo + 1 WHERE Anno = 2024 AND NumRif = 30 AND Riga = 4"),
         "secondo: tabella righe diversa dal riferimento (lavoro): 200 righe contro 200, la riga 149 in ordine di "
         "chiave (anno='2024', numrif='30', riga='4') ha valori diversi da quelli del riferimento"},
        {"una riga lasciata", QStringLiteral("INSERT INTO Righe VALUES (2023, 12, 3, 'ART3', 1.5, 15.3)"),
         "tabella righe diversa dal riferimento (lavoro): 201 righe contro 200, la riga 1 in ordine di chiave "
         "(anno='2023', numrif='12', riga='3') c'è solo in questa copia"},
        {"una riga di troppo cancellata",
         QStringLiteral("DELETE FROM Righe WHERE Anno = 2024 AND NumRif = 5 AND Riga = 1"),
         "tabella righe diversa dal riferimento (lavoro): 199 righe contro 200, la riga 21 in ordine di chiave "
         "(anno='2024', numrif='5', riga='1') c'è solo nel riferimento"},
        {"una lettera maiuscola",
         QStringLiteral("UPDATE Testate SET Cliente = 'Cliente 7' WHERE Anno = 2024 AND NumRif = 7"),
         "tabella testate diversa dal riferimento (lavoro): 40 righe contro 40, la riga 7 in ordine di chiave "
         "(anno='2024', numrif='7') ha valori diversi"},
        {"la fine di una nota lunga",
         QStringLiteral("UPDATE Testate SET Nota = %1 WHERE Anno = 2024 AND NumRif = 10")
             .arg(QStringLiteral("'%1e'").arg(QString(5999, u'è'))),
         "(anno='2024', numrif='10') ha valori diversi"},
        {"una tabella senza chiave", QStringLiteral("UPDATE Registro SET Valore = 3 WHERE Voce = 'a'"),
         "tabella registro diversa dal riferimento (lavoro): 3 righe contro 3, la riga 1 in ordine di chiave è "
         "voce='a', valore='3' in questa copia e voce='a', valore='1' nel riferimento"},
        {"una tabella in più", QStringLiteral("CREATE TABLE Altra (A INTEGER)"),
         "secondo: tabella altra assente nel riferimento (lavoro)"},
        {"una tabella in meno", QStringLiteral("DROP TABLE Registro"),
         "secondo: manca la tabella registro del riferimento (lavoro)"},
    };
    for (const Caso& c : casi) {
        for (const bool letturaAperta : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (letturaAperta ? ", con una lettura aperta" : ""));
            const auto [detto, uguali] = Confronto(UnoAllaVolta() + u';' + c.guasto, letturaAperta);
            EXPECT_FALSE(uguali);
            EXPECT_NE(detto.find(c.atteso), std::string::npos) << detto;
        }
    }
}

TEST_P(ConfrontoCopieTest, UnRiferimentoSenzaTabelleNonPassaPerUguale)
{
    ConfrontoCopie confronto(QStringLiteral("lavoro"));
    DatabaseProva vuota(GetParam());
    testing::internal::CaptureStderr();
    confronto.Confronta(QStringLiteral("primo"), vuota.Db(), vuota.Conn());
    Confronta(confronto, QStringLiteral("secondo"), kLavoro);
    const std::string detto = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(confronto.Uguali());
    EXPECT_EQ(detto, "primo: riferimento (lavoro) non letto: la copia non ha tabelle da confrontare\n");
    EXPECT_TRUE(confronto.Riferimento().Tabelle().isEmpty());
}

ISTANZIA_SU_MOTORE(ConfrontoCopieTest);

}  // namespace
