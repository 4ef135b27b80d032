#include "frame/startup/sorveglianzaazienda.h"

#include "frame/launch/chiusura.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recinto.h"

namespace {

constexpr int kMillisecondiControllo = 500;

}  // namespace

SorveglianzaAzienda::SorveglianzaAzienda(DbAzienda& db, const QString& connessione)
    : m_db(db), m_connessione(connessione)
{
    connect(&m_timer, &QTimer::timeout, this, &SorveglianzaAzienda::Controlla);
    m_timer.start(kMillisecondiControllo);
}

void SorveglianzaAzienda::Controlla()
{
    if (!m_db.Aperta(m_connessione) || !m_db.ProgrammaTerminato(m_connessione)) return;
    m_timer.stop();
    FineSenzaAgire(ErroreProgrammaTerminato());
}
