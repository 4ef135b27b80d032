#include "frame/core/globali.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tests/support/sumotore.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kAnnoStampa = 2024;

// A fresh company of aziendastampa.h made the program's company, every
// question answered with its first button, "RicPartLotti" set.
struct Azienda {
    explicit Azienda(Motore motore) : prova(motore)
    {
        QSqlDatabase sql = prova.Db().Database(prova.Conn());
        ApplicaSchemaAzienda(sql, prova.Db().DialettoConn(prova.Conn()));
        GeneraAziendaStampa(sql, prova.Db().DialettoConn(prova.Conn()), {});
        Installa();
    }
    // A copy of `modello`, closed (Chiudi).
    Azienda(Motore motore, const Azienda& modello) : prova(motore, modello.prova) { Installa(); }
    void Installa()
    {
        installata.emplace(prova);
        menu.utente = QStringLiteral("DEMO");
        menu.parametri.insert(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
        ggMenuClient = &menu;
        ImpostaServizioMessaggi(&messaggi);
    }
    ~Azienda() { Chiudi(); }
    // The company no longer the program's, its connection closed: to be copied.
    void Chiudi()
    {
        if (!installata) return;
        ImpostaServizioMessaggi(nullptr);
        ggMenuClient = nullptr;
        installata.reset();
        prova.Chiudi();
    }
    ContestoAzienda Contesto() { return prova.Contesto(&menu); }
    Istantanea Foto() { return FotografaTabelle(prova.Db(), prova.Conn()); }

    DatabaseProva prova;
    MenuProva menu;
    PrimoPulsante messaggi;
    std::optional<AziendaInstallata> installata;
};

// Runs a job of stampa_processo on the company; with `fasi` above 0 it is
// killed right after that many phase writes. Returns the phase writes of a
// run that ended, -1 for a killed one.
int Processo(Azienda& azienda, const QString& lavoro, int numero, int fasi = 0)
{
    QProcess processo;
    processo.start(
        QStringLiteral(CARDELLO_STAMPA_PROCESSO),
        {azienda.prova.NomeDb(), lavoro, QString::number(kAnnoStampa), QString::number(numero), QString::number(fasi)});
    if (!processo.waitForFinished(300000)) {
        // What it showed tells where it waits; killed, it does not hold the company for the next run.
        processo.kill();
        processo.waitForFinished(30000);
        ADD_FAILURE() << lavoro.toStdString() << " (fasi " << fasi
                      << ") non è finito in 300 s: " << processo.readAllStandardOutput().toStdString()
                      << processo.readAllStandardError().right(4000).toStdString();
        return 0;
    }
    if (processo.exitStatus() == QProcess::CrashExit) return -1;
    const QString uscita = QString::fromUtf8(processo.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("fine (\\d+)")).match(uscita);
    EXPECT_TRUE(m.hasMatch()) << uscita.toStdString() << processo.readAllStandardError().toStdString();
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct Scenario {
    const char* nome;
    std::function<void(Azienda&)> prepara;  // what was done before the job
    const char* lavoro;
    int numero;
    DialogoRipristino dialogo;
    const char* tipo;
};

// Exported lot rows of the printed DDT 3, live.
void Esportate(Azienda& a)
{
    const QString tabella =
        SqlDialetto::NomeSql(a.prova.Db().DialettoConn(a.prova.Conn()), QStringLiteral("0_RigheDdt"));
    for (const char* partita : {"P1", "P2"})
        a.prova.Db().Execute(a.prova.Conn(),
                             QStringLiteral("INSERT INTO %1 (NUM_DDT, DATA, Partita, Lotto, Annullato) "
                                            "VALUES ('B3', '2024-03-10', '%2', 'L', %3)")
                                 .arg(tabella, QLatin1String(partita),
                                      SqlDialetto::Booleano(a.prova.Db().DialettoConn(a.prova.Conn()), false)));
}

// The movement of DDT 2 renumbered as movement 1 of the year before, with
// that year's stock progressives: the two DDT movements of the summary
// invoice share a number.
void MovimentiDiDueAnni(Azienda& a)
{
    for (const char* sql :
         {"INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaImpCli) SELECT 2023, Magazzino, "
          "Articolo, Livello1, Livello2, QtaImpCli FROM ArticoliProg WHERE Anno = 2024",
          "UPDATE MovMagTes SET Anno = 2023, NumReg = 1, DataReg = '2023-12-20' WHERE Anno = 2024 AND NumReg = 2",
          "UPDATE MovMagDett SET Anno = 2023, NumReg = 1 WHERE Anno = 2024 AND NumReg = 2",
          "UPDATE DdtTest SET AnnoMovim = 2023, NumMovim = 1 WHERE Anno = 2024 AND NumRif = 2"})
        a.prova.Db().Execute(a.prova.Conn(), QString::fromLatin1(sql));
}

const Scenario kScenari[] = {
    {"stampa fattura", [](Azienda&) {}, "stampafattura", 1, DialogoRipristino::Fatture, "F"},
    {"stampa riepilogativa", [](Azienda&) {}, "stampafattura", 2, DialogoRipristino::Fatture, "F"},
    {"stampa ddt", [](Azienda&) {}, "stampaddt", 3, DialogoRipristino::Ddt, "D"},
    {"ripristino fattura", [](Azienda& a) { StampaFattura(a.Contesto(), kAnnoStampa, 1); }, "ripristinofattura", 1,
     DialogoRipristino::Fatture, "F"},
    {"ripristino riepilogativa", [](Azienda& a) { StampaFattura(a.Contesto(), kAnnoStampa, 2); }, "ripristinofattura",
     2, DialogoRipristino::Fatture, "F"},
    {"stampa riepilogativa, movimenti di due anni con lo stesso numero", MovimentiDiDueAnni, "stampafattura", 2,
     DialogoRipristino::Fatture, "F"},
    {"ripristino riepilogativa, movimenti di due anni con lo stesso numero",
     [](Azienda& a) {
         MovimentiDiDueAnni(a);
         StampaFattura(a.Contesto(), kAnnoStampa, 2);
     },
     "ripristinofattura", 2, DialogoRipristino::Fatture, "F"},
    {"ripristino ddt",
     [](Azienda& a) {
         StampaDdt(a.Contesto(), kAnnoStampa, 3);
         Esportate(a);
     },
     "ripristinoddt", 3, DialogoRipristino::Ddt, "D"},
};

class InterruzioneStampa : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
    // The company with the scenario's preparation done.
    std::unique_ptr<Azienda> Prepara(const Scenario& s)
    {
        auto azienda = std::make_unique<Azienda>(GetParam());
        s.prepara(*azienda);
        return azienda;
    }
    // A fresh copy of the prepared company `modello`, closed.
    std::unique_ptr<Azienda> Copia(const Azienda& modello) { return std::make_unique<Azienda>(GetParam(), modello); }
    int Recupera(Azienda& a, const Scenario& s)
    {
        return EseguiRipristino(a.Contesto(), s.dialogo, QString::fromLatin1(s.tipo), kAnnoStampa, s.numero);
    }
    QString Lavoro(const Scenario& s, bool recupero)
    {
        if (!recupero) return QString::fromLatin1(s.lavoro);
        return s.dialogo == DialogoRipristino::Fatture ? QStringLiteral("recuperofattura")
                                                       : QStringLiteral("recuperoddt");
    }
};

// Every job killed right after each of its phase writes, then recovered: every
// table ends as after the whole job or as before it; a recovery killed after
// its first phase write and run again ends the same; one more run finds no job.
TEST_P(InterruzioneStampa, UccisoDopoOgniFaseERecuperatoFiniscePariAllaCorsaInteraOAPrimaDelLavoro)
{
    for (const Scenario& s : kScenari) {
        SCOPED_TRACE(s.nome);
        // Prepared once, copied for every run: the same company each time.
        const std::unique_ptr<Azienda> preparata = Prepara(s);
        const Istantanea prima = preparata->Foto();
        preparata->Chiudi();
        Istantanea completa;
        int fasi = 0;
        {
            auto a = Copia(*preparata);
            ASSERT_EQ(a->Foto(), prima);
            fasi = Processo(*a, QString::fromLatin1(s.lavoro), s.numero);
            completa = a->Foto();
        }
        ASSERT_GT(fasi, 2);
        ASSERT_NE(prima, completa);
        int annullate = 0;
        int finite = 0;
        for (int k = 1; k < fasi; ++k) {
            SCOPED_TRACE(k);
            auto a = Copia(*preparata);
            ASSERT_EQ(Processo(*a, Lavoro(s, false), s.numero, k), -1);
            // A recovery killed after its first phase write is run again (SQLite only: the kills are the engine's).
            if (GetParam() == Motore::Sqlite) Processo(*a, Lavoro(s, true), s.numero, 1);
            EXPECT_NE(Recupera(*a, s), 1);
            const Istantanea dopo = a->Foto();
            if (dopo == prima)
                ++annullate;
            else if (dopo == completa)
                ++finite;
            else
                ADD_FAILURE() << "tabelle diverse dalla corsa intera: "
                              << TabelleCambiate(completa, dopo).join(QStringLiteral(", ")).toStdString()
                              << "; da prima: "
                              << TabelleCambiate(prima, dopo).join(QStringLiteral(", ")).toStdString();
            EXPECT_EQ(Recupera(*a, s), -1);
            EXPECT_EQ(a->Foto(), dopo);
        }
        EXPECT_GT(annullate, 0);
        EXPECT_GT(finite, 0);
    }
}

ISTANZIA_SU_MOTORE(InterruzioneStampa);

// A company file opened as the program's company.
struct FileAzienda {
    explicit FileAzienda(const QString& file)
    {
        conn = db.ApriConnessione(file);
        installata.emplace(db, conn);
        menu.utente = QStringLiteral("DEMO");
        ggMenuClient = &menu;
        ImpostaServizioMessaggi(&messaggi);
    }
    ~FileAzienda()
    {
        ImpostaServizioMessaggi(nullptr);
        ggMenuClient = nullptr;
        installata.reset();
        db.ChiudiConnessione(conn);
    }
    DbAzienda db;
    QString conn;
    MenuProva menu;
    PrimoPulsante messaggi;
    std::optional<AziendaInstallata> installata;
};

Istantanea FotoFile(const QString& file)
{
    FileAzienda a(file);
    return FotografaTabelle(a.db, a.conn);
}

// The print of an invoice posting its 2,000-row movement, and of a summary
// invoice re-pricing the movements of its four DDTs, killed at growing
// fractions of their time: the recovery ends each as the whole print, or as
// before it.
TEST(InterruzioneStampaAFrazioni, Registrazione2000RigheERiprezzo4MovimentiUccisiERecuperati)
{
    if (CARDELLO_MOTORE_PROVA != Motore::Sqlite) GTEST_SKIP() << "le uccisioni a frazioni si fanno sui file SQLite";
    const struct {
        const char* nome;
        int righe;
        int numero;
    } casi[] = {{"registrazione", 2000, 1}, {"riprezzo", 500, 2}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella(QDir(QStringLiteral("/dev/shm")).exists()
                                   ? QStringLiteral("/dev/shm/interruzione-stampa-XXXXXX")
                                   : QDir::tempPath() + QStringLiteral("/interruzione-stampa-XXXXXX"));
        const QString base = cartella.filePath(QStringLiteral("base.db"));
        QProcess crea;
        crea.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO),
                   {base, QStringLiteral("crea"), QString::number(caso.righe), QStringLiteral("4")});
        ASSERT_TRUE(crea.waitForFinished(300000));
        const Istantanea prima = FotoFile(base);
        std::optional<Istantanea> completa;
        int verificate = 0;
        qint64 durata = 0;
        InterrompiAFrazioni(
            QStringLiteral(CARDELLO_STAMPA_PROCESSO), [&](int decimi) { return CopiaPerDecimi(base, decimi); },
            [&](const QString& file) {
                if (!completa) completa = FotoFile(cartella.filePath(QStringLiteral("completa.db")));
                FileAzienda a(file);
                EseguiRipristino(ContestoAzienda{&a.db, a.conn, Dialetto::Sqlite, &a.menu}, DialogoRipristino::Fatture,
                                 QStringLiteral("F"), kAnnoStampa, caso.numero);
                const Istantanea dopo = FotografaTabelle(a.db, a.conn);
                EXPECT_TRUE(dopo == prima || dopo == *completa)
                    << TabelleCambiate(*completa, dopo).join(QStringLiteral(", ")).toStdString();
                ++verificate;
            },
            durata, {QStringLiteral("stampafattura"), QString::number(kAnnoStampa), QString::number(caso.numero)}, 9);
        EXPECT_GT(durata, 0);
        EXPECT_GT(verificate, 0) << "nessuna interruzione (" << durata << " ms)";
    }
}

}  // namespace
