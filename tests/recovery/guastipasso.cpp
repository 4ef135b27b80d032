/*
 * Checks that a recovery broken off at a write can be run again to the same end. Verifica prepares
 * one company, recovers a copy of it without a stop to get the expected tables and the number of
 * writes, then for each chosen write takes a fresh copy, stops the recovery there and repeats it.
 * The repeated run must give the expected tables, and one more run must no longer find the job.
 * PreparazioneGuasto gives the cases the SQL helpers to build their starting point.
 */
#include "tests/recovery/guastipasso.h"

#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/primopulsanteregistrato.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/guastoallascrittura.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kAnno = 2024;

// A copy of the company opened as the program's company.
class Aperta {
public:
    Aperta(const QString& copia, MenuProva& menu) : m_menu(menu)
    {
        m_conn = m_db.ApriConnessione(copia);
        m_installata.emplace(m_db, m_conn);
    }
    ~Aperta()
    {
        // Explicit because the destructor body runs before the members are destroyed: otherwise
        // the connection would be closed while the company is still installed on it.
        m_installata.reset();
        m_db.ChiudiConnessione(m_conn);
    }
    // A copy would close the same connection a second time.
    Aperta(const Aperta&) = delete;
    Aperta& operator=(const Aperta&) = delete;

    // Points into this object and to the menu, so it must not outlive either.
    ContestoAzienda Contesto() { return {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu}; }
    Istantanea Foto() { return FotografaTabelle(m_db, m_conn); }

private:
    MenuProva& m_menu;
    DbAzienda m_db;
    QString m_conn;
    std::optional<AziendaInstallata> m_installata;
};

// The recovery of the case on the copy `copia`: its miEsitoPasso (-1 when
// the job is not listed, -2 when an error stopped it, whose text goes to
// `errore`); the tables after it go to `foto`.
int Recupera(const CasoGuasto& c, MenuProva& menu, const QString& copia, Istantanea* foto = nullptr,
             QString* errore = nullptr)
{
    // Opened and closed within each call, so nothing held in this connection passes from a stopped
    // run to the next one.
    Aperta aperta(copia, menu);
    // Remains -2 when the step throws, because the assignment below is then never made.
    int esito = -2;
    try {
        esito = EseguiRipristino(aperta.Contesto(), c.dialogo, QString::fromLatin1(c.tipo), kAnno, c.numero);
    } catch (const ErroreRuntime& e) {
        if (errore) *errore = e.descrizione();
    }
    // Taken after an error as well, while the company is still open.
    if (foto) *foto = aperta.Foto();
    return esito;
}

void Verifica(Motore motore, MenuProva& menu, const CasoGuasto& c, PrimoPulsanteRegistrato& messaggi)
{
    // The case is prepared once; the copies made later all start from this same state.
    AziendaCopiabile azienda(motore, [&](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        const AziendaInstallata installata(db, conn);
        const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
        c.prepara(sql, db.DialettoConn(conn), PreparazioneGuasto{contesto});
    });
    const Istantanea prima = AziendaCopiabile::Foto(azienda.Base());
    const auto testi = [&messaggi] { return messaggi.testi.join(u'|').toStdString(); };

    // The run that is not stopped, its writes counted.
    const QString intera = azienda.Copia(QStringLiteral("intera"));
    Istantanea attesa;
    int scritture = 0;
    messaggi.testi.clear();
    {
        // With 0 no write is stopped, and the object serves only to count them.
        GuastoAllaScrittura conta(0);
        ASSERT_EQ(Recupera(c, menu, intera, &attesa), 0) << testi();
        scritture = conta.Scritture();
    }
    if (c.domanda) {
        ASSERT_EQ(messaggi.testi.value(0), QString::fromUtf8(c.domanda)) << testi();
    }
    // If the recovery changed nothing, the comparisons below would pass without proving anything.
    ASSERT_NE(TabelleCambiate(prima, attesa), QStringList());
    // At least two writes are needed for a stop that leaves the work half done.
    ASSERT_GT(scritture, 1);

    const int guasti = motore == Motore::Sqlite ? c.guastiSqlite : c.guastiPostgres;
    // A limit of 0 in the case asks for as many stops as there are writes: with 12 writes, 0 asks
    // for 12 and 4 asks for 4.
    for (const int k : ScrittureDaUccidere(scritture, guasti > 0 ? guasti : scritture)) {
        SCOPED_TRACE(QStringLiteral("fermato prima della scrittura %1 di %2").arg(k).arg(scritture).toStdString());
        const QString copia = azienda.Copia(QStringLiteral("guasta"));
        {
            // The scope ends the fault before the repeated run, which must be able to write
            // freely.
            GuastoAllaScrittura guasto(k);
            QString errore;
            Recupera(c, menu, copia, nullptr, &errore);
            // Proves that the stop really happened; the result of the broken run is not looked at.
            ASSERT_TRUE(guasto.Scattato()) << errore.toStdString();
        }
        // Drops the messages of the stopped run, so that the first text is the one the repeated
        // run shows.
        messaggi.testi.clear();
        Istantanea dopo;
        EXPECT_EQ(Recupera(c, menu, copia, &dopo), 0) << testi();
        if (c.domanda) {
            EXPECT_EQ(messaggi.testi.value(0), QString::fromUtf8(c.domanda)) << testi();
        }
        EXPECT_EQ(TabelleCambiate(attesa, dopo), QStringList()) << testi();
        // -1 means that the job is no longer in the list: the repeated run has closed it.
        EXPECT_EQ(Recupera(c, menu, copia), -1);
    }
}

}  // namespace

void PreparazioneGuasto::Esegui(const QString& sql) const
{
    contesto.db->Execute(contesto.connessione, sql);
}

QString PreparazioneGuasto::Valore(const QString& sql) const
{
    // First column of the first row; no row and Null both come back as empty text.
    const QList<QVariant> riga = contesto.db->LeggiRigaConValori(contesto.connessione, sql, {});
    return riga.isEmpty() ? QString() : riga.first().toString();
}

void PreparazioneGuasto::Lock(const QString& tipo, long numero, const QString& stato, const QString& gestione,
                              const QString& padre) const
{
    // The parent is written "Tipo/NumReg", without a year: "F/7" gives 'F', kAnno and 7. An empty
    // one gives three NULLs.
    const QStringList p = padre.split(u'/');
    Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, "
                          "PadreNumReg) VALUES ('%1', %2, %3, 'DEMO', '%4', '%5', %6, %7, %8)")
               .arg(tipo)
               .arg(kAnno)
               .arg(numero)
               .arg(stato, gestione)
               .arg(padre.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(p[0]))
               .arg(padre.isEmpty() ? QStringLiteral("NULL") : QString::number(kAnno))
               .arg(padre.isEmpty() ? QStringLiteral("NULL") : p[1]));
}

void VerificaGuasti(Motore motore, MenuProva& menu, const CasoGuasto& caso)
{
    SCOPED_TRACE(caso.nome);
    PrimoPulsanteRegistrato messaggi;
    ImpostaServizioMessaggi(&messaggi);
    // Verifica is a function of its own so that a failed ASSERT, which returns only from there,
    // still comes back here. The service must then be unset, because it points to a local object.
    Verifica(motore, menu, caso, messaggi);
    ImpostaServizioMessaggi(nullptr);
}
