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

namespace {

// How long the others wait before they take a program for ended, in seconds as a user reads them.
QString SecondiSenzaSegni()
{
    const int millisecondi = kPeriodiPresenzaFerma * PeriodoPresenze();
    QString secondi = QString::number(millisecondi / 1000.0, 'f', millisecondi % 1000 == 0 ? 0 : 1);
    secondi.replace(u'.', u',');
    return secondi;
}

}  // namespace

// No source in these errors: it would be shown after the text (" - ..."),
// which must end with what the user is to do.
ErroreRuntime ErroreProgrammaTerminato()
{
    return ErroreRuntime(ErroriDb::ProgrammaTerminato,
                         QStringLiteral("Il programma è rimasto fermo, o la cartella condivisa dell'azienda non ha "
                                        "risposto: dopo %1 secondi senza segni di vita gli altri programmi lo "
                                        "considerano terminato e possono riprenderne i lavori. Non scrive più "
                                        "nulla nell'azienda e si chiude: aprire di nuovo il lavoro dal menu.")
                             .arg(SecondiSenzaSegni()));
}

ErroreRuntime ErrorePresenzaNonAggiornata(long numero, const QString& cartella, const QString& motivo)
{
    return ErroreRuntime(numero,
                         QStringLiteral("Il programma non è riuscito ad aggiornare la propria presenza nella cartella "
                                        "'%1': %2. Dopo %3 secondi senza aggiornamenti gli altri programmi lo "
                                        "considerano terminato e possono riprenderne i lavori: non scrive più nulla "
                                        "nell'azienda e si chiude. Risolto il problema, aprire di nuovo il lavoro "
                                        "dal menu.")
                             .arg(cartella, motivo, SecondiSenzaSegni()));
}

bool RecintoAttivo()
{
    return Attivo().load();
}

RecintoSpento::RecintoSpento() : m_attivo(Attivo(), false) {}
