// The deletion and the DDT-to-invoice run killed halfway on a SQLite file,
// then recovered: killed right after every committed phase write, and at
// growing fractions of a closing of 5.000 invoices and of the undo of a
// movement of 5.000 rows. The recovery finishes as after an uninterrupted
// run, and one more run changes nothing.
#include "platform/data/dbazienda.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Interruzione : public ::testing::Test {
protected:
    void Crea(const OpzioniMovimenti& opzioni, const std::function<void(DbAzienda&, const QString&)>& altro = {})
    {
        m_azienda.Crea(QStringLiteral("base.db")).Scrivi([&opzioni](QSqlDatabase& sql) {
            GeneraMovimentiAggiornamento(sql, Dialetto::Sqlite, opzioni);
        });
        if (altro) m_azienda.Scrivi(altro);
    }
    QString Base() const { return m_azienda.File(); }
    QString Copia(const QString& nome) const { return m_azienda.Copia(nome); }
    // Runs the driver; killed by itself after `uccidiA` phases (0: never), or by
    // the test after `ms` (0: never). True when it was killed.
    static bool Esegui(const QString& file, const QStringList& lavoro, int uccidiA = 0, qint64 ms = 0,
                       qint64* durata = nullptr)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), QString::number(uccidiA));
        return EseguiOInterrompi(QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO), QStringList{file} + lavoro, ms,
                                 durata, ambiente);
    }
    static void Eguale(const Istantanea& atteso, const Istantanea& ottenuto)
    {
        EXPECT_TRUE(TabelleCambiate(atteso, ottenuto).isEmpty())
            << TabelleCambiate(atteso, ottenuto).join(u' ').toStdString();
    }
    // Recovers the killed file, then runs the recovery once more: the end
    // is `fine` after the first, and the second changes nothing.
    void RecuperaDueVolte(const QString& file, const QStringList& recupero, const Istantanea& fine)
    {
        EXPECT_FALSE(Esegui(file, recupero));
        const Istantanea dopo = FotografaFile(file);
        Eguale(fine, dopo);
        EXPECT_FALSE(Esegui(file, recupero));
        Eguale(dopo, FotografaFile(file));
    }

    AziendaSuFile m_azienda{AziendaSuFile::Cartella::Memoria};
};

TEST_F(Interruzione, CancellazioneUccisaDopoOgniFaseSiCompletaEAllaSeiNonSiRiabilita)
{
    Crea({.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .anno = 2024, .fatture = 1},
         [](DbAzienda& db, const QString& conn) {
             db.Execute(conn, "INSERT INTO FatTestFe (Anno, NumRif, FEOrdAcqCIG) VALUES (2024, 1, 'Z0A1B2C3D4')");
             db.Execute(conn, "INSERT INTO FatDetFe (Anno, NumRif, RigLiv) VALUES (2024, 1, 1)");
             db.Execute(conn, "INSERT INTO FatScadenze (Anno, NumRif, Rata, Importo) VALUES (2024, 1, 1, 10)");
         });
    const QStringList cancella{QStringLiteral("cancella"), QStringLiteral("1")};
    const QString intera = Copia(QStringLiteral("intera.db"));
    ASSERT_FALSE(Esegui(intera, cancella));
    const Istantanea fine = FotografaFile(intera);
    ASSERT_TRUE(fine.value(QStringLiteral("fattestfe")).isEmpty());
    ASSERT_TRUE(fine.value(QStringLiteral("lockgest")).isEmpty());

    const QStringList completa{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("F"),
                               QStringLiteral("1"), QStringLiteral("1")};
    int uccise = 0;
    for (int fase = 1; fase < 20; ++fase) {
        SCOPED_TRACE(fase);
        const QString file = Copia(QStringLiteral("uccisa.db"));
        if (!Esegui(file, cancella, fase)) break;
        ++uccise;
        const Istantanea uccisa = FotografaFile(file);
        const QStringList lockFattura =
            uccisa.value(QStringLiteral("lockgest")).filter(QRegularExpression("^tipo=F\\|"));
        ASSERT_EQ(lockFattura.size(), 1);
        if (lockFattura.first().contains(QStringLiteral("|stato=6|"))) {
            // Its orders given back and still there: no "&Riabilita", the
            // second button is "&Annulla" and changes nothing.
            const QString annulla = m_azienda.Copia(QStringLiteral("annulla.db"), file);
            QStringList lavoro = completa;
            lavoro.last() = QStringLiteral("2");
            EXPECT_FALSE(Esegui(annulla, lavoro));
            Eguale(uccisa, FotografaFile(annulla));
        }
        EXPECT_FALSE(Esegui(file, completa));
        Eguale(fine, FotografaFile(file));
    }
    // The phases "L" and "M" of each order, and "6".
    EXPECT_EQ(uccise, 5);
}

const QStringList kRecuperoDdt3{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("D"),
                                QStringLiteral("3")};

TEST_F(Interruzione, EvasioneRecuperataUccisaDopoOgniFaseFinisceComeQuellaIntera)
{
    Crea({.tipo = OpzioniMovimenti::EvasioneInterrotta,
          .documenti = 1,
          .righe = 3,
          .anno = 2024,
          .fatture = 4,
          .chiuse = 2,
          .altraRiga = true});
    const QString intera = Copia(QStringLiteral("intera.db"));
    ASSERT_FALSE(Esegui(intera, kRecuperoDdt3));
    const Istantanea fine = FotografaFile(intera);
    int uccise = 0;
    for (int fase = 1; fase < 20; ++fase) {
        SCOPED_TRACE(fase);
        const QString file = Copia(QStringLiteral("uccisa.db"));
        if (!Esegui(file, kRecuperoDdt3, fase)) break;
        ++uccise;
        RecuperaDueVolte(file, kRecuperoDdt3, fine);
    }
    // Two invoices closed ("2"), one movement undone ("6").
    EXPECT_EQ(uccise, 3);
}

TEST_F(Interruzione, ChiusuraDi5000FattureEAnnullamentoDi5000RigheUccisiAFrazioni)
{
    struct Caso {
        const char* nome;
        OpzioniMovimenti opzioni;
    };
    const Caso casi[] = {
        {"chiusura",
         {.tipo = OpzioniMovimenti::EvasioneInterrotta,
          .documenti = 1,
          .righe = 1,
          .anno = 2024,
          .fatture = 5000,
          .chiuse = 5000}},
        {"movimento",
         {.tipo = OpzioniMovimenti::EvasioneInterrotta, .documenti = 1, .righe = 5000, .anno = 2024, .fatture = 1}},
    };
    const QStringList recupero{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("D"),
                               QStringLiteral("1")};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Crea(caso.opzioni);
        qint64 durata = 0;
        const QString intera = Copia(QStringLiteral("intera.db"));
        ASSERT_FALSE(Esegui(intera, recupero, 0, 0, &durata));
        const Istantanea fine = FotografaFile(intera);
        int uccise = 0;
        for (int decimi : {2, 5, 8}) {
            SCOPED_TRACE(decimi);
            const QString file = Copia(QStringLiteral("uccisa.db"));
            if (!Esegui(file, recupero, 0, durata * decimi / 10)) continue;
            ++uccise;
            RecuperaDueVolte(file, recupero, fine);
        }
        EXPECT_GT(uccise, 0) << "nessuna interruzione (" << durata << " ms)";
        // Held inside the transaction of a commit at each tenth of the run's, killed there and recovered.
        EXPECT_GT(InterrompiAlleConferme(
                      QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO),
                      [this](int decimi) { return Copia(QStringLiteral("fermata%1.db").arg(decimi)); },
                      [&](const QString& file) { RecuperaDueVolte(file, recupero, fine); }, {2, 5, 8}, recupero),
                  0);
    }
}

}  // namespace
