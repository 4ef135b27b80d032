// The ledger recovery after real kills (SIGKILL) on SQLite: the posting
// killed right after each commit that leaves its journal row, recovered with "&Esegui"
// by the recovery's own process, and the rest of the run, give the company
// of the uninterrupted run, table by table; the release, where it is
// offered, gives the company as before; a recovery killed halfway and run
// again reaches the same end; an un-posting killed after it locked its
// movements is finished as the uninterrupted one.

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/copiaaziendaaperta.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kProgramma = QStringLiteral(CARDELLO_RIPRESACONTAB_PROCESSO);
constexpr int kAnno = AziendaRipresaContab::kAnno;

struct Modo {
    const char* contFatt;
    const char* creaScad;
    QStringList fasi;  // the phases the mode's commits leave in the journal row
};

class InterruzioneContab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cartella = std::make_unique<AziendaSuFile>();
        AziendaRipresaContab azienda(Motore::Sqlite);
        ASSERT_TRUE(CopiaAziendaAperta(azienda.Prova().Db(), azienda.Prova().Conn(), Base()));
    }
    static void TearDownTestSuite() { cartella.reset(); }
    static QString Base() { return cartella->Percorso(QStringLiteral("base.db")); }
    static QString Copia(const QString& nome, const QString& da = Base())
    {
        return cartella->Copia(nome + QStringLiteral(".db"), da);
    }

    // Runs the process to its end.
    static void Esegui(const QStringList& argomenti)
    {
        QProcess processo;
        AvviaRun(processo, kProgramma, argomenti);
        ASSERT_TRUE(processo.waitForFinished(120000));
        EXPECT_TRUE(processo.readAllStandardOutput().contains("fine")) << argomenti.join(u' ').toStdString();
    }
    // Runs the process until it holds at `fase`, and kills it there.
    static void Uccidi(const QStringList& argomenti, const QString& fase)
    {
        QProcess processo;
        AvviaRun(processo, kProgramma, argomenti + QStringList{QStringLiteral("--pausa=") + fase});
        QDeadlineTimer limite(120000);
        bool inPausa = false;
        while (!inPausa && !limite.hasExpired() && processo.state() == QProcess::Running) {
            if (!processo.canReadLine()) {
                processo.waitForReadyRead(1000);
                continue;
            }
            inPausa = processo.readLine().startsWith("pausa");
        }
        processo.kill();
        processo.waitForFinished(30000);
        EXPECT_TRUE(inPausa) << "non si è fermato alla fase " << fase.toStdString();
    }

    static void Uguali(const Istantanea& atteso, const QString& file)
    {
        const Istantanea ottenuto = FotografaFile(file);
        QStringList cambiate = TabelleCambiate(atteso, ottenuto);
        cambiate.removeAll(QStringLiteral("parametrimenu"));
        for (const QString& t : cambiate)
            for (const QString& r : atteso.value(t))
                if (!ottenuto.value(t).contains(r)) ADD_FAILURE() << t.toStdString() << " manca: " << r.toStdString();
        EXPECT_TRUE(cambiate.isEmpty()) << cambiate.join(u',').toStdString();
    }
    // The journal row a killed run left for job `gestione`: "numero fase".
    static QStringList Lavoro(const QString& file, const QString& gestione)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file);
        QStringList lavoro;
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(),
                                     QStringLiteral("SELECT NumReg, Stato FROM LockGest WHERE Tipo = 'F' AND "
                                                    "Gestione = '%1'")
                                         .arg(gestione),
                                     false, RsSolaLettura);
        if (!rs.NoRecords(nome))
            lavoro << rs.Value(nome, QStringLiteral("NumReg")).toString()
                   << rs.Value(nome, QStringLiteral("Stato")).toString();
        rs.Close(nome);
        db.ChiudiConnessione(conn);
        return lavoro;
    }
    static QStringList Modalita(const Modo& m)
    {
        return {QString::fromLatin1(m.contFatt), QString::fromLatin1(m.creaScad)};
    }
    static QStringList Recupera(const QString& file, const Modo& m, const QString& gestione, const QStringList& lavoro,
                                int risposta)
    {
        return QStringList{file} + Modalita(m)
               << QStringLiteral("recupera") << gestione << lavoro.value(1) << QString::number(kAnno) << lavoro.value(0)
               << QString::number(risposta);
    }

    static inline std::unique_ptr<AziendaSuFile> cartella;
};

// The last step of an invoice commits with its final update, which deletes the row.
const Modo kModi[] = {
    {"A", "S", {"0", "2"}},
    {"D", "N", {"0", "2"}},
    {"N", "S", {"0"}},
};

TEST_F(InterruzioneContab, OgniFaseUccisaSiRiprendeOSiRipristina)
{
    const Istantanea prima = FotografaFile(Base());
    for (const Modo& m : kModi) {
        const QString nomeModo = QString::fromLatin1(m.contFatt) + QString::fromLatin1(m.creaScad);
        const QString completa = Copia(nomeModo + QStringLiteral("_completa"));
        Esegui(QStringList{completa} + Modalita(m) << QStringLiteral("contabilizza"));
        const Istantanea atteso = FotografaFile(completa);
        for (const QString& fase : m.fasi) {
            SCOPED_TRACE((nomeModo + u' ' + fase).toStdString());
            const QString file = Copia(nomeModo + fase);
            Uccidi(QStringList{file} + Modalita(m) << QStringLiteral("contabilizza"), fase);
            const QStringList lavoro = Lavoro(file, QStringLiteral("4"));
            ASSERT_EQ(lavoro.value(1), fase);
            // The release where it is offered: the invoice's transit entry
            // only, nothing in the ledger yet.
            if (fase != u"0" && m.contFatt != std::string_view("N") && fase.toInt() <= 3) {
                const QString rilascio = Copia(nomeModo + fase + QStringLiteral("_rilascio"), file);
                Esegui(Recupera(rilascio, m, QStringLiteral("4"), lavoro, 2));
                Uguali(prima, rilascio);
            }
            Esegui(Recupera(file, m, QStringLiteral("4"), lavoro, 1));
            EXPECT_TRUE(Lavoro(file, QStringLiteral("4")).isEmpty());
            Esegui(QStringList{file} + Modalita(m) << QStringLiteral("contabilizza"));
            Uguali(atteso, file);
        }
    }
}

// A resume from phase "1" (an invoice left there with nothing written) makes
// its transit entry again and commits it, then the steps after it: killed
// between the two, and run again, it ends as the uninterrupted posting.
TEST_F(InterruzioneContab, UnaRipresaUccisaARitaSiCompletaRilanciandola)
{
    for (const Modo& m : {kModi[1], kModi[0]}) {
        const QString nomeModo = QString::fromLatin1(m.contFatt) + QString::fromLatin1(m.creaScad);
        SCOPED_TRACE(nomeModo.toStdString());
        const QString completa = Copia(nomeModo + QStringLiteral("_completa"));
        Esegui(QStringList{completa} + Modalita(m) << QStringLiteral("contabilizza"));
        const QString file = Copia(nomeModo + QStringLiteral("_due_volte"));
        Uccidi(QStringList{file} + Modalita(m) << QStringLiteral("contabilizza"), QStringLiteral("0"));
        QStringList lavoro = Lavoro(file, QStringLiteral("4"));
        ASSERT_EQ(lavoro.value(1), QStringLiteral("0"));
        {
            DbAzienda db;
            const QString conn = db.ApriConnessione(file);
            db.Execute(conn, QStringLiteral("UPDATE LockGest SET Stato = '1' WHERE Tipo = 'F' AND Gestione = '4'"));
            db.ChiudiConnessione(conn);
        }
        lavoro[1] = QStringLiteral("1");
        Uccidi(Recupera(file, m, QStringLiteral("4"), lavoro, 1), QStringLiteral("2"));
        const QStringList dopo = Lavoro(file, QStringLiteral("4"));
        ASSERT_EQ(dopo, QStringList({lavoro.value(0), QStringLiteral("2")}));
        Esegui(Recupera(file, m, QStringLiteral("4"), dopo, 1));
        Esegui(QStringList{file} + Modalita(m) << QStringLiteral("contabilizza"));
        Uguali(FotografaFile(completa), file);
    }
}

TEST_F(InterruzioneContab, UnaDecontabilizzazioneUccisaSiFinisce)
{
    for (const auto& [m, fase] : {std::pair{kModi[0], "7"}, std::pair{kModi[1], "9"}}) {
        const QString nomeModo = QString::fromLatin1(m.contFatt) + QString::fromLatin1(m.creaScad);
        SCOPED_TRACE(nomeModo.toStdString());
        const QString contabilizzata = Copia(nomeModo + QStringLiteral("_contabilizzata"));
        Esegui(QStringList{contabilizzata} + Modalita(m) << QStringLiteral("contabilizza"));
        // The invoice the posting took first.
        const QString intera = Copia(nomeModo + QStringLiteral("_decontabilizzata"), contabilizzata);
        const QString file = Copia(nomeModo + QStringLiteral("_decontab_uccisa"), contabilizzata);
        Uccidi(QStringList{file} + Modalita(m) << QStringLiteral("decontabilizza") << QStringLiteral("1"),
               QString::fromLatin1(fase));
        const QStringList lavoro = Lavoro(file, QStringLiteral("7"));
        ASSERT_EQ(lavoro.value(1), QString::fromLatin1(fase));
        Esegui(QStringList{intera} + Modalita(m) << QStringLiteral("decontabilizza") << lavoro.value(0));
        Esegui(Recupera(file, m, QStringLiteral("7"), lavoro, 1));
        Uguali(FotografaFile(intera), file);
    }
}

}  // namespace
