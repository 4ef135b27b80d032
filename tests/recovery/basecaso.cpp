/*
 * Prepares the cases of a table of process tests and reads back their traces: two functions switch
 * on the same Base value, one to pick the generator that fills the starting company, the other to
 * pick the executable. The rest work on a copy's path or on a child process: they turn the journal
 * table LockGest into one comparable string, collect the phases a run prints, or build the command
 * line of a recovery from the journal row left behind.
 */
#include "tests/recovery/basecaso.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/recovery/modificafattura.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>

std::unique_ptr<AziendaCopiabile> NuovaAzienda(Motore motore, Base base)
{
    switch (base) {
    case Base::Stampa:
        return std::make_unique<AziendaCopiabile>(motore, [](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraAziendaStampa(sql, db.DialettoConn(conn), {.ddt = 3});
        });
    case Base::Modifica:
        return std::make_unique<AziendaCopiabile>(motore, [](DbAzienda& db, const QString& conn) {
            const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), nullptr};
            GeneraFatture(contesto, 3);
            GeneraDdt(contesto, 3);
        });
    case Base::EvasionePerDdt:
    case Base::EvasioneAccumulata: {
        // The two cases share a generator and differ by this flag alone: EvasionePerDdt gives
        // altraRiga true and accumulata false, EvasioneAccumulata the reverse.
        const bool accumulata = base == Base::EvasioneAccumulata;
        const OpzioniMovimenti opzioni{.tipo = OpzioniMovimenti::EvasioneInterrotta,
                                       .documenti = 1,
                                       .righe = 3,
                                       .anno = 2024,
                                       .fatture = 4,
                                       .chiuse = 2,
                                       .altraRiga = !accumulata,
                                       .accumulata = accumulata};
        // The options are captured by value, so the lambda stays valid after this function's local
        // is gone.
        return std::make_unique<AziendaCopiabile>(motore, [opzioni](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn), opzioni);
        });
    }
    case Base::Cancellazione:
        return std::make_unique<AziendaCopiabile>(motore, [](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraMovimentiAggiornamento(
                sql, db.DialettoConn(conn),
                {.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .fatture = 1});
            // Both extra rows carry the key 2024/1, so these two tables are not empty when the
            // deletion gets to them.
            db.Execute(conn, "INSERT INTO FatTestFe (Anno, NumRif, FEOrdAcqCIG) VALUES (2024, 1, 'Z0A1B2C3D4')");
            db.Execute(conn, "INSERT INTO FatScadenze (Anno, NumRif, Rata, Importo) VALUES (2024, 1, 1, 10)");
        });
    case Base::Contabilita: return std::make_unique<AziendaCopiabile>(motore, &AziendaRipresaContab::Genera);
    }
    // Reached only with a value outside the enumeration. Without a default label the compiler can
    // warn when a new Base has no case here.
    return nullptr;
}

QString Programma(Base base)
{
    switch (base) {
    case Base::Stampa: return QStringLiteral(CARDELLO_STAMPA_PROCESSO);
    case Base::Modifica: return QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO);
    case Base::Contabilita: return QStringLiteral(CARDELLO_RIPRESACONTAB_PROCESSO);
    // Serves EvasionePerDdt, EvasioneAccumulata and Cancellazione; a new Base value would also
    // land here without a warning.
    default: return QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO);
    }
}

QString Giornale(const QString& copia)
{
    QStringList righe;
    AziendaCopiabile::Apri(copia, [&righe](DbAzienda& db, const QString& conn) {
        RecDat rs;
        const QString nome =
            rs.Open(db, conn, QString(),
                    QStringLiteral("SELECT Tipo, NumReg, Gestione, Stato FROM LockGest ORDER BY Tipo, Anno, NumReg"),
                    false, RsSolaLettura);
        // Type F, number 12, job 4 at phase 2 becomes "F/12/4@2". The text columns are trimmed so
        // that blank padding on one engine does not make equal journals differ. The year affects
        // the order but not the text.
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            righe << QStringLiteral("%1/%2/%3@%4")
                         .arg(rs.Value(nome, QStringLiteral("Tipo")).toString().trimmed(),
                              rs.Value(nome, QStringLiteral("NumReg")).toString(),
                              rs.Value(nome, QStringLiteral("Gestione")).toString().trimmed(),
                              rs.Value(nome, QStringLiteral("Stato")).toString().trimmed());
        rs.Close(nome);
    });
    return righe.join(u' ');
}

QStringList FasiDellaCorsa(const QString& programma, const QStringList& argomenti)
{
    // The child's environment is replaced as a whole, so it starts from the parent's; otherwise it
    // would lose its search paths.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_SCRIVI_FASI"), QStringLiteral("1"));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    // The limit is five minutes. A failed expectation marks the test but does not leave the
    // function, which still returns the phases found.
    EXPECT_TRUE(processo.waitForFinished(300000));
    const QString uscita = QString::fromUtf8(processo.readAllStandardOutput());
    // Multiline mode lets ^ match at each line, and the word boundary keeps a longer word such as
    // "finestra" from passing as the end mark.
    EXPECT_TRUE(uscita.contains(QRegularExpression(QStringLiteral("^fine\\b"), QRegularExpression::MultilineOption)))
        << uscita.toStdString() << processo.readAllStandardError().toStdString();
    QStringList fasi;
    const QRegularExpression riga(QStringLiteral("^fase (\\S+@\\S+)$"), QRegularExpression::MultilineOption);
    for (auto trovate = riga.globalMatch(uscita); trovate.hasNext();) fasi << trovate.next().captured(1);
    return fasi;
}

QStringList RecuperoContabile(const QStringList& modo, const QString& copia, const QString& risposta)
{
    QList<QVariant> riga;
    AziendaCopiabile::Apri(copia, [&riga](DbAzienda& db, const QString& conn) {
        riga = db.LeggiRigaConValori(conn,
                                     QStringLiteral("SELECT Gestione, Stato, Anno, NumReg FROM LockGest WHERE "
                                                    "COALESCE(TRIM(PadreTipo), '') = '' ORDER BY Tipo, Anno, NumReg"),
                                     {});
    });
    if (riga.isEmpty()) return {};
    // With modo "A S", a row of job 4 at phase 2 for 2023/12 and answer 1, this gives "A S
    // recupera 4 2 2023 12 1". With the company in front that makes the nine arguments the program
    // requires for recupera, so modo must hold exactly two.
    return modo + QStringList{QStringLiteral("recupera"),         riga.value(0).toString().trimmed(),
                              riga.value(1).toString().trimmed(), riga.value(2).toString(),
                              riga.value(3).toString(),           risposta};
}
