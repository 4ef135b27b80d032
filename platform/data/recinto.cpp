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
    // No source: it would be shown after the text (" - ..."), which must end
    // with what the user is to do.
    return ErroreRuntime(ErroriDb::ProgrammaTerminato,
                         QStringLiteral("Il programma è rimasto fermo, o la cartella condivisa dell'azienda non ha "
                                        "risposto: dopo %1 secondi senza segni di vita gli altri programmi lo "
                                        "considerano terminato e possono riprenderne i lavori. Non scrive più "
                                        "nulla nell'azienda e si chiude: aprire di nuovo il lavoro dal menu.")
                             .arg(secondi));
}

bool RecintoAttivo()
{
    return Attivo().load();
}

RecintoSpento::RecintoSpento() : m_attivo(Attivo(), false) {}
