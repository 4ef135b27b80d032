/*
 * Runs the database repair while holding the file exclusively, and turns a refusal of that hold
 * into an error that names who has the file open. A missing file goes straight to the repair,
 * whose answer is returned as it is.
 */
#include "frame/upgrade/riparaazienda.h"

#include "platform/data/altriprogrammi.h"
#include "platform/data/erroridb.h"
#include "platform/data/presenzafile.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QDir>
#include <QScopeGuard>

long RiparaAzienda(const QString& file)
{
    const QString locale = UtilComuni::PercorsoLocale(file);
    // Nothing is written beside a file that is not there.
    if (!UtilComuni::EsisteFile(locale)) return UtilComuni::RiparaDatabase(locale);
    PresenzaFile presenza(locale);
    if (!presenza.Esclusiva()) {
        const QList<AltraPresenza>& ostacoli = presenza.Ostacoli();
        throw ErroreRuntime(
            ErroriDb::DatiBloccati,
            QStringLiteral("Il file dell'azienda '%1' non si può recuperare ora: è aperto da %2. Il recupero mette da "
                           "parte il file, e quello che un programma aperto vi scrivesse andrebbe perso: %3 e "
                           "riprovare. Il file non è stato toccato.")
                    .arg(QDir::toNativeSeparators(locale),
                         AltriProgrammi(ostacoli, QStringLiteral(" (un lavoro o un altro programma che lo usa)")),
                         Chiuderlo(ostacoli))
                + SeNonInFunzione(ostacoli, locale),
            QStringLiteral("RiparaAzienda"));
    }
    // Set only once the exclusive hold is obtained. It runs after the repair has given its answer,
    // also when the repair throws, and before `presenza` is destroyed.
    const auto condivisa = qScopeGuard([&presenza] { presenza.Condivisa(); });
    return UtilComuni::RiparaDatabase(locale);
}
