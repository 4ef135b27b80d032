#include "platform/data/recinto.h"

#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/periodopresenze.h"

#include <atomic>

namespace {

std::atomic<bool>& Attivo()
{
    static std::atomic<bool> attivo{true};
    return attivo;
}

}  // namespace

ErroreRuntime ErroreProgrammaTerminato()
{
    const int millisecondi = kPeriodiPresenzaFerma * PeriodoPresenze();
    QString secondi = QString::number(millisecondi / 1000.0, 'f', millisecondi % 1000 == 0 ? 0 : 1);
    secondi.replace(u'.', u',');
    return ErroreRuntime(ErroriDb::ProgrammaTerminato,
                         QStringLiteral("Il programma è rimasto fermo per più di %1 secondi e per gli altri programmi "
                                        "risulta terminato: i suoi lavori possono essere stati ripresi altrove. Non "
                                        "scrive più nulla nell'azienda, che va riaperta.")
                             .arg(secondi),
                         QStringLiteral("Presenze"));
}

bool RecintoAttivo()
{
    return Attivo().load();
}

RecintoSpento::RecintoSpento() : m_attivo(Attivo(), false) {}
