#include "platform/data/erroridb.h"
#include "tests/data/tabelleprova.h"

#include <QRegularExpression>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// An opening of the company on the server that fails: with the server down
// (nothing listens on its port) and with a wrong password. The user reads
// first, in Italian, what happened and what to check, then the driver's own
// lines. Built only for the ODBC server.

namespace {

// A port of this computer on which nothing listens.
int PortaLibera()
{
    const int presa = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lunghezza = sizeof indirizzo;
    const bool ok = ::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0
                    && ::getsockname(presa, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) == 0;
    ::close(presa);
    return ok ? ntohs(indirizzo.sin_port) : 0;
}

QString ConAttributo(const QString& stringa, const QString& nome, const QString& valore)
{
    QString nuova = stringa;
    nuova.replace(QRegularExpression(QStringLiteral("%1=[^;]*").arg(nome), QRegularExpression::CaseInsensitiveOption),
                  nome + u'=' + valore);
    return nuova;
}

}  // namespace

class AperturaRifiutata : public SuMotore {};

TEST_P(AperturaRifiutata, PrimaLaFraseItalianaPoiLeRigheDelDriver)
{
    const int porta = PortaLibera();
    ASSERT_NE(porta, 0);
    const struct {
        const char* caso;
        QString stringa;
        long numero;
        QString frase;
    } casi[] = {
        {"server spento", ConAttributo(Prova().NomeDb(), QStringLiteral("PORT"), QString::number(porta)),
         ErroriDb::ConnessioneFallita,
         QStringLiteral("Connessione al server del database non riuscita: controllare che il server sia acceso e "
                        "raggiungibile da questo computer e che i dati della connessione (server, porta, database) "
                        "siano giusti, poi ripetere l'operazione.")},
        {"password sbagliata", ConAttributo(Prova().NomeDb(), QStringLiteral("PWD"), QStringLiteral("sbagliata")),
         ErroriDb::AccessoNegato,
         QStringLiteral("Il server del database ha rifiutato l'accesso: controllare il nome utente e la password "
                        "della connessione, poi ripetere l'operazione.")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_NE(c.stringa, Prova().NomeDb());
        try {
            DbAzienda db;
            db.ApriConnessione(c.stringa);
            ADD_FAILURE() << "l'apertura non e' fallita";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), c.numero);
            const QString attesa = c.frase + QStringLiteral("\nMessaggio del driver: ");
            EXPECT_TRUE(e.descrizione().startsWith(attesa)) << e.descrizione().toStdString();
            // The driver's lines, each on its own and trimmed, none empty.
            const QStringList righe = e.descrizione().mid(attesa.size()).split(u'\n');
            EXPECT_FALSE(righe.isEmpty());
            for (const QString& riga : righe)
                EXPECT_TRUE(!riga.isEmpty() && riga == riga.trimmed()) << riga.toStdString();
        }
    }
}

ISTANZIA_SU_MOTORE(AperturaRifiutata);
