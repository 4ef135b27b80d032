/*
 * Prepares a company file that several Unix users can open, and helpers to build journal rows,
 * wait for a condition and inspect the file. SetUp widens the permissions and sets the journal
 * mode and the user before Riapri opens the connection. Chiudi and Riapri then let a test leave
 * the file and come back to it.
 */
#include "tests/locks/cartellacondivisa.h"

#include "platform/data/processopresente.h"
#include "platform/data/sessioneazienda.h"
#include "schema/schema.h"
#include "tests/locks/altroprogramma.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <sys/stat.h>

VoceGiornale Voce(int numReg)
{
    VoceGiornale voce;
    voce.tipo = QStringLiteral("F");
    voce.anno = 2024;
    voce.numReg = numReg;
    voce.ora = kOraProva;
    return voce;
}

QString Comando(const char* comando, int numReg)
{
    return QStringLiteral("%1 F 2024 %2").arg(QLatin1String(comando)).arg(numReg);
}

bool Entro(int millisecondi, const std::function<bool()>& condizione)
{
    for (QDeadlineTimer limite(millisecondi); !limite.hasExpired(); QThread::msleep(50))
        if (condizione()) return true;
    return condizione();
}

QString GiornaleDelFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<illeggibile>");
    const QByteArray testata = f.read(20);
    // Byte 18 of an SQLite header is the write version, 2 for WAL. A file shorter than 20 bytes,
    // such as the empty one SetUp creates, reads as "rollback".
    return testata.size() == 20 && testata.at(18) == 2 ? QStringLiteral("wal") : QStringLiteral("rollback");
}

void SessioniNelFile(const ContestoAzienda& contesto)
{
    // The space after the name keeps a table from matching another whose name merely begins the
    // same way.
    for (const QString& istruzione : IstruzioniSchemaAzienda(Dialetto::Sqlite))
        for (const QString& tabella : TabelleDelleSessioni())
            if (istruzione.contains(QStringLiteral("CREATE TABLE ") + tabella + u' ', Qt::CaseInsensitive))
                contesto.db->Execute(contesto.connessione, istruzione);
    contesto.db->EseguiConValori(
        contesto.connessione,
        QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora) VALUES ('F', 2024, 1, 'DEMO', "
                       "'0', ?)"),
        {kOraProva});
}

void CartellaCondivisa::SetUp()
{
    ASSERT_TRUE(m_cartella.isValid());
    // QTemporaryDir gives access to its owner alone, so programs run as another user could not
    // enter the folder without this.
    ASSERT_EQ(::chmod(QFile::encodeName(m_cartella.path()).constData(), 0777), 0);
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0666), 0);
    m_db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
    m_menu.utente = QStringLiteral("BIANCHI");
    m_menu.idPostazione = QStringLiteral("SERVER");
    ImpostaUtenteEPostazione(m_menu.utente, m_menu.idPostazione);
    Riapri();
    m_db.Execute(m_conn, kDdlGiornaleProva);
}

void CartellaCondivisa::Riapri()
{
    m_conn = m_db.ApriConnessione(m_file);
}

void CartellaCondivisa::Chiudi()
{
    // An empty m_conn means already closed, so TearDown may follow a test's own Chiudi.
    if (m_conn.isEmpty()) return;
    m_db.ChiudiConnessione(m_conn);
    m_conn.clear();
}
