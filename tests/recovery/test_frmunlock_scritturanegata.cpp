#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "platform/data/dbazienda.h"
#include "tests/recovery/dialogoripristino.h"

#include <QCoreApplication>
#include <QList>
#include <functional>
#include <memory>

// A company that cannot be written (a connection that refuses writes, on the
// server a read-only session or a user without the right to change the
// journal) is told so before any question. A recovery step whose journal row
// cannot be deleted (another program holding the company's write lock past
// the wait) tells the error. Both keep the row and the list as they were, and
// do not say "Elaborazione terminata"; once the company can be written again
// the same step ends the job without an error.

namespace {

class ScritturaNegata : public SuDialogoRipristino {
protected:
    bool Sqlite() { return GetParam() == Motore::Sqlite; }

    // The company's connection refuses every write from now on.
    void SolaLettura(bool attiva)
    {
        if (Sqlite())
            Db().Execute(Conn(),
                         attiva ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF"));
        else
            Db().Execute(Conn(), attiva ? QStringLiteral("SET default_transaction_read_only = on")
                                        : QStringLiteral("SET default_transaction_read_only = off"));
    }

    // On the server, the connection's user may read the company but not change it.
    void SenzaPermessi(bool attiva)
    {
        const QString ruolo = QStringLiteral("cardello_sola_lettura_%1").arg(QCoreApplication::applicationPid());
        if (attiva) {
            Db().Execute(Conn(), QStringLiteral("CREATE ROLE ") + ruolo);
            Db().Execute(Conn(), QStringLiteral("DO $$ BEGIN EXECUTE format('GRANT USAGE ON SCHEMA %I TO ") + ruolo
                                     + QStringLiteral("', current_schema()); EXECUTE format('GRANT SELECT ON ALL "
                                                      "TABLES IN SCHEMA %I TO ")
                                     + ruolo + QStringLiteral("', current_schema()); END $$"));
            Db().Execute(Conn(), QStringLiteral("SET ROLE ") + ruolo);
        } else {
            Db().Execute(Conn(), QStringLiteral("RESET ROLE"));
            Db().Execute(Conn(), QStringLiteral("DROP OWNED BY ") + ruolo);
            Db().Execute(Conn(), QStringLiteral("DROP ROLE ") + ruolo);
        }
    }

    // Another program holds the company's write lock (on PostgreSQL, the
    // journal's rows) until Rilascia(); the company's connection waits a
    // short while for it instead of the usual seconds.
    void Trattieni()
    {
        Db().Execute(Conn(),
                     Sqlite() ? QStringLiteral("PRAGMA busy_timeout = 300") : QStringLiteral("SET lock_timeout = 300"));
        m_altro = std::make_unique<DbAzienda>();
        m_connAltro = m_altro->ApriConnessione(Prova().NomeDb());
        m_altro->BeginTrans(m_connAltro);
        m_altro->Execute(m_connAltro, QStringLiteral("UPDATE LockGest SET Varie = Varie"));
    }
    void Rilascia()
    {
        m_altro->Rollback(m_connAltro);
        m_altro.reset();
    }

    std::unique_ptr<DbAzienda> m_altro;
    QString m_connAltro;
};

TEST_P(ScritturaNegata, IlPassoCheNonPuoTogliereIlLockLoDiceELoLascia)
{
    // A company that cannot be written gets one notice, `avviso`, and no
    // question; a write held up gets the step's question, then the error.
    struct Guasto {
        const char* nome;
        std::function<void()> inizia;
        std::function<void()> finisce;
        const char* avviso;
        const char* numero;
    };
    QList<Guasto> guasti{
        {"azienda in sola lettura", [this] { SolaLettura(true); }, [this] { SolaLettura(false); },
         Sqlite() ? "il file dell'azienda è aperto in sola lettura"
                  : "il database dell'azienda sul server è in sola lettura",
         nullptr},
        {"scrittura trattenuta da un altro programma", [this] { Trattieni(); }, [this] { Rilascia(); }, nullptr,
         "Errore(3260)"},
    };
    if (!Sqlite()) {
        guasti.append({"utente senza permesso di modificare", [this] { SenzaPermessi(true); },
                       [this] { SenzaPermessi(false); },
                       "l'utente del database non ha il permesso di modificare i dati dell'azienda", nullptr});
    }
    struct Dialogo {
        bool fatture;
        Lock lock;
        const char* domanda;
    };
    const Dialogo dialoghi[] = {
        {true,
         {.tipo = "F", .numReg = 5, .stato = "0", .gestione = "2"},
         "Annullo il ripristino dalla stampa della fattura"},
        {false,
         {.tipo = "D", .numReg = 6, .stato = "0", .gestione = "1"},
         "Annullo il ripristino dalla stampa del Ddt"},
    };
    for (const Dialogo& dialogo : dialoghi) {
        Blocca(dialogo.lock);
        // A second job in the list: a step that ran would end with "Elaborazione terminata".
        Blocca({.tipo = dialogo.lock.tipo, .numReg = 90, .stato = "4", .gestione = dialogo.fatture ? "F" : "D"});
        const QString riga = QStringLiteral("%1|2024|%2|0").arg(dialogo.lock.tipo).arg(dialogo.lock.numReg);
        for (const Guasto& guasto : guasti) {
            SCOPED_TRACE(std::string(guasto.nome) + (dialogo.fatture ? " (fatture)" : " (DDT)"));
            if (dialogo.fatture)
                ApriDialogo<FrmUnLockFat>();
            else
                ApriDialogo<FrmUnLockDdt>();
            Apri();
            ASSERT_EQ(RigheDati(), 2);
            Seleziona(1);
            guasto.inizia();
            if (!guasto.avviso) msg->Rispondi(1);
            Ok();
            guasto.finisce();
            const QStringList testi = msg->Testi();
            if (guasto.avviso) {
                ASSERT_EQ(testi.size(), 1) << testi.join(u'|').toStdString();
                EXPECT_TRUE(testi[0].startsWith(QStringLiteral("L'azienda non può essere modificata: ")
                                                + QString::fromUtf8(guasto.avviso)))
                    << testi[0].toStdString();
            } else {
                ASSERT_EQ(testi.size(), 2) << testi.join(u'|').toStdString();
                EXPECT_EQ(testi[0], QString::fromUtf8(dialogo.domanda));
                EXPECT_TRUE(testi[1].contains(QString::fromUtf8(guasto.numero))) << testi[1].toStdString();
                // The number once: in the error's own prefix.
                EXPECT_EQ(testi[1].count(QStringLiteral("3260")), 1) << testi[1].toStdString();
            }
            EXPECT_TRUE(Giornale().contains(riga));
            EXPECT_EQ(RigheDati(), 2);
            EXPECT_TRUE(chiuse.isEmpty());
            ChiudiDialogo();
            msg.emplace();
        }
        // With the company writable and free again, the same step ends the job.
        if (dialogo.fatture)
            ApriDialogo<FrmUnLockFat>();
        else
            ApriDialogo<FrmUnLockDdt>();
        Apri();
        Seleziona(1);
        msg->Rispondi(1);
        Ok();
        ASSERT_FALSE(msg->Testi().isEmpty());
        EXPECT_EQ(msg->Testi().first(), QString::fromUtf8(dialogo.domanda));
        EXPECT_FALSE(msg->Testi().join(u'|').contains(QStringLiteral("Errore(")))
            << msg->Testi().join(u'|').toStdString();
        EXPECT_FALSE(Giornale().contains(riga));
        ChiudiDialogo();
        msg.emplace();
    }
}

ISTANZIA_SU_MOTORE(ScritturaNegata);

}  // namespace
