#include "frame/startup/sorveglianzaazienda.h"

#include "frame/launch/chiusura.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"

namespace {

constexpr int kMillisecondiControllo = 500;

}  // namespace

SorveglianzaAzienda::SorveglianzaAzienda(DbAzienda& db, const QString& connessione)
    : m_db(db), m_connessione(connessione)
{
    connect(&m_timer, &QTimer::timeout, this, &SorveglianzaAzienda::Controlla);
    m_timer.start(kMillisecondiControllo);
    // The server ended the session, or the link broke: nothing more can be
    // done on the company, and the statement's caller is never returned to,
    // so that what it would show does not follow the message. What the user
    // does next is said right after what happened, before the driver's lines.
    ImpostaAllaConnessioneChiusa([](const ErroreRuntime& errore) {
        FineSenzaAgire(ErroreRuntime(
            errore.numero(),
            AggiungiAllaFrase(errore.descrizione(),
                              QStringLiteral(" Il programma si chiude: aprire di nuovo il lavoro dal menu."))));
    });
}

SorveglianzaAzienda::~SorveglianzaAzienda()
{
    ImpostaAllaConnessioneChiusa({});
}

void SorveglianzaAzienda::Controlla()
{
    if (!m_db.Aperta(m_connessione) || !m_db.ProgrammaTerminato(m_connessione)) return;
    m_timer.stop();
    FineSenzaAgire(m_db.ErroreTermine(m_connessione));
}
