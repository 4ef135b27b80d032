/*
 * Runs kill-and-resume tests on throwaway copies of one company. The constructor builds the base
 * once, Copia clones it, and UccidiERiprendi kills a program on a clone, resumes it and compares
 * the snapshot from Foto with the one of an uninterrupted run. SQLite work is handed to
 * AziendaSuFile, while on PostgreSQL the copies are server databases tracked in m_creati.
 */
#include "tests/support/aziendacopiabile.h"

#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/support/interruzione.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <cstdio>
#include <gtest/gtest.h>

AziendaCopiabile::AziendaCopiabile(Motore motore, const std::function<void(DbAzienda& db, const QString& conn)>& scrivi)
    : m_motore(motore)
{
    if (motore == Motore::Sqlite) {
        m_file = std::make_unique<AziendaSuFile>(AziendaSuFile::Cartella::Memoria);
        m_base = m_file->Crea(QStringLiteral("base.db")).Scrivi(scrivi).File();
        return;
    }
    static QAtomicInteger<int> contatore;
    // The process id separates test programs running together, the counter the values within one:
    // the second company of process 4711 is cardello_copie_4711_2.
    m_prefisso = QStringLiteral("cardello_copie_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contatore);
    DatabaseProva::SuServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_prefisso));
    m_creati << m_prefisso;
    m_base = DatabaseProva::StringaDatabase(m_prefisso);
    Apri(m_base, [&scrivi](DbAzienda& db, const QString& conn) {
        // Strength level 2 ignores case but keeps accents distinct, and a collation must be
        // non-deterministic for strings with different bytes to be equal. A database made from
        // template0 carries no user objects, so it is created here.
        db.Execute(conn, QStringLiteral("CREATE COLLATION ci (provider = icu, locale = 'und-u-ks-level2', "
                                        "deterministic = false)"));
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Postgres);
        scrivi(db, conn);
    });
}

AziendaCopiabile::~AziendaCopiabile()
{
    for (const QString& nome : std::as_const(m_creati)) {
        // An exception leaving a destructor would end the program, so a failed drop is logged and
        // the remaining databases are still tried.
        try {
            DatabaseProva::SuServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
        } catch (const ErroreRuntime& e) {
            qWarning("Database di prova %s non eliminato: %s", qPrintable(nome), qPrintable(e.descrizione()));
        }
    }
}

QString AziendaCopiabile::NomePostgres(const QString& nome) const
{
    // PostgreSQL folds unquoted names to lower case, and the statements here do not quote them, so
    // the name is lowered to match what the server stores.
    return m_prefisso + u'_' + nome.toLower();
}

QString AziendaCopiabile::Copia(const QString& nome, const QString& da)
{
    if (m_motore == Motore::Sqlite) return m_file->Copia(nome + QStringLiteral(".db"), da);
    const QString copia = NomePostgres(nome);
    // TEMPLATE needs a database name but da is a connect string, so the string of each created
    // database is rebuilt until one matches. An empty da keeps the base.
    QString origine = m_prefisso;
    if (!da.isEmpty()) {
        for (const QString& creato : std::as_const(m_creati))
            if (DatabaseProva::StringaDatabase(creato) == da) origine = creato;
    }
    DatabaseProva::SuServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(copia));
    DatabaseProva::SuServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copia, origine));
    // A name used again, such as the one each killed run takes, is listed once.
    if (!m_creati.contains(copia)) m_creati << copia;
    return DatabaseProva::StringaDatabase(copia);
}

void AziendaCopiabile::Apri(const QString& copia, const std::function<void(DbAzienda& db, const QString& conn)>& azione)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(copia);
    // The connection is closed on failure too, because PostgreSQL refuses to use a database as a
    // template while a session is open on it.
    try {
        azione(db, conn);
    } catch (...) {
        db.ChiudiConnessione(conn);
        throw;
    }
    db.ChiudiConnessione(conn);
}

Istantanea AziendaCopiabile::Foto(const QString& copia)
{
    Istantanea foto;
    Apri(copia, [&foto](DbAzienda& db, const QString& conn) { foto = FotografaTabelle(db, conn); });
    return foto;
}

bool CorsaFinita(const QString& programma, const QStringList& argomenti, QString* uscita)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programma, argomenti);
    // The limit is ten minutes; a run beyond it is killed and then reaped, and what it wrote is
    // still read below.
    if (!processo.waitForFinished(600000)) {
        processo.kill();
        processo.waitForFinished(30000);
    }
    const QString testo = QString::fromUtf8(processo.readAll());
    if (uscita) *uscita = testo;
    // Exit code 0 is not enough: a line must also begin with the word fine, so "fine 3" counts
    // while "finestra" does not.
    const bool finita =
        processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0
        && testo.contains(QRegularExpression(QStringLiteral("^fine\\b"), QRegularExpression::MultilineOption));
    // The first argument, which names the copy, is left out of the message, and only the last 2000
    // characters of output are shown.
    if (!finita)
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(programma), qPrintable(argomenti.mid(1).join(u' ')),
                     qPrintable(testo.right(2000)));
    return finita;
}

std::string DescriviDifferenze(const Istantanea& attesa, const Istantanea& ottenuta)
{
    const QStringList tabelle = TabelleCambiate(attesa, ottenuta);
    QString testo = QStringLiteral("tabelle diverse: ") + tabelle.join(QStringLiteral(", "));
    if (!tabelle.isEmpty()) {
        const QStringList attese = attesa.value(tabelle.first());
        const QStringList ottenute = ottenuta.value(tabelle.first());
        for (const QString& riga : attese)
            if (!ottenute.contains(riga)) testo += QStringLiteral("\n  attesa:   ") + riga;
        for (const QString& riga : ottenute)
            if (!attese.contains(riga)) testo += QStringLiteral("\n  ottenuta: ") + riga;
    }
    return testo.toStdString();
}

int UccidiERiprendi(const std::function<QString(const QString& nome, const QString& da)>& copia, const QString& da,
                    const QString& programma, const QStringList& uccisa,
                    const std::function<QStringList(const QString& copia)>& ripresa, int massimo,
                    const Istantanea& attesa, int scritture)
{
    // The count comes from a run on its own copy, so the writes are numbered from the same
    // starting rows the killed runs will have.
    if (scritture <= 0)
        scritture = ScrittureDellaCorsa(programma, QStringList{copia(QStringLiteral("conta"), da)} + uccisa);
    EXPECT_GT(scritture, 0) << uccisa.join(u' ').toStdString();
    int uccise = 0;
    for (const int k : ScrittureDaUccidere(scritture, massimo)) {
        SCOPED_TRACE(QStringLiteral("uccisa dopo la scrittura %1 di %2").arg(k).arg(scritture).toStdString());
        // Each round replaces the copy of the round before, so no kill sees the effects of
        // another.
        const QString uccisa1 = copia(QStringLiteral("uccisa"), da);
        // A run that ended before write k tests nothing: it is reported, left out of the returned
        // count, and the next k goes on.
        if (!UccisaAllaScrittura(programma, QStringList{uccisa1} + uccisa, k)) {
            ADD_FAILURE() << "la corsa è finita prima della scrittura";
            continue;
        }
        ++uccise;
        EXPECT_TRUE(CorsaFinita(programma, QStringList{uccisa1} + ripresa(uccisa1)));
        const Istantanea dopo = AziendaCopiabile::Foto(uccisa1);
        EXPECT_TRUE(TabelleCambiate(attesa, dopo).isEmpty()) << DescriviDifferenze(attesa, dopo);
        // The second resume is compared with the state after the first, not with attesa, so a
        // wrong first result is not reported twice.
        EXPECT_TRUE(CorsaFinita(programma, QStringList{uccisa1} + ripresa(uccisa1)));
        const Istantanea ancora = AziendaCopiabile::Foto(uccisa1);
        EXPECT_TRUE(TabelleCambiate(dopo, ancora).isEmpty()) << DescriviDifferenze(dopo, ancora);
    }
    return uccise;
}

int UccidiERiprendi(AziendaCopiabile& azienda, const QString& da, const QString& programma, const QStringList& uccisa,
                    const QStringList& ripresa, int massimo, const Istantanea& attesa)
{
    // Adapts the fixed company and arguments to the general form. The write count is left at 0, so
    // that form makes the counting run itself.
    return UccidiERiprendi(
        [&azienda](const QString& nome, const QString& origine) { return azienda.Copia(nome, origine); }, da, programma,
        uccisa, [&ripresa](const QString&) { return ripresa; }, massimo, attesa);
}
