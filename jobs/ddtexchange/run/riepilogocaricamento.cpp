/*
 * Turns the list of per-file outcomes into the closing message, one string with lines joined by CR
 * LF. A single pass over the list adds up the counts and appends the lines of each file according
 * to its state, and the totals line comes last. The paths are joined with + and not passed through
 * arg, so a percent sign in a file name stays as it is.
 */
#include "jobs/ddtexchange/run/riepilogocaricamento.h"

#include <QDir>
#include <QStringList>

namespace {

QString Conteggi(long caricati, long saltati)
{
    return QStringLiteral("DDT caricati: %1, già caricati e saltati: %2").arg(caricati).arg(saltati);
}

}  // namespace

QString RiepilogoCaricamento(const QList<EsitoFileDdt>& esiti)
{
    QStringList righe{QStringLiteral("Elaborazione terminata")};
    // An empty list ends here, without the totals line.
    if (esiti.isEmpty()) {
        righe << QStringLiteral("Nessun file indicato: nessun DDT caricato");
        return righe.join(QStringLiteral("\r\n"));
    }
    long caricati = 0, saltati = 0;
    int fileCaricati = 0;
    for (const EsitoFileDdt& e : esiti) {
        const QString nome = QDir::toNativeSeparators(e.percorso);
        // The counts are added whatever the state, so DDTs committed before a stop or a failure
        // are in the totals, while fileCaricati grows only for files loaded to their end. With one
        // file loaded (5 DDTs) and one interrupted (2 DDTs) the last line says 1 file of 2 and 7
        // DDTs.
        caricati += e.caricati;
        saltati += e.saltati;
        switch (e.stato) {
        case EsitoFileDdt::Stato::Caricato:
            ++fileCaricati;
            righe << QStringLiteral("File caricato: ") + nome
                         + (e.rinominato ? QStringLiteral(" (rinominato in ") + nome + QStringLiteral(".old)")
                                         : QStringLiteral(" (non rinominato)"))
                  << Conteggi(e.caricati, e.saltati);
            break;
        case EsitoFileDdt::Stato::NonTrovato: righe << QStringLiteral("File non trovato: ") + nome; break;
        case EsitoFileDdt::Stato::NonUnFile:
            righe << QStringLiteral("Non è un file: ") + nome + QStringLiteral(" (nulla caricato)");
            break;
        case EsitoFileDdt::Stato::Rifiutato:
            righe << QStringLiteral("File rifiutato: ") + nome + QStringLiteral(" (nulla caricato)");
            break;
        case EsitoFileDdt::Stato::Interrotto:
            righe << QStringLiteral("File interrotto: ") + nome + QStringLiteral(" (mantiene il suo nome)")
                  << Conteggi(e.caricati, e.saltati);
            break;
        case EsitoFileDdt::Stato::Fallito:
            righe << QStringLiteral("File non caricato per errore: ") + nome + QStringLiteral(" (mantiene il suo nome)")
                  << Conteggi(e.caricati, e.saltati);
            break;
        case EsitoFileDdt::Stato::NonElaborato:
            // An empty fermatoAl means that the user's stop came between two files, so there is no
            // file to name.
            righe << QStringLiteral("File non elaborato: ") + nome
                         + (e.fermatoAl.isEmpty() ? QStringLiteral(" (caricamento interrotto dall'utente)")
                                                  : QStringLiteral(" (caricamento interrotto al file ")
                                                        + QDir::toNativeSeparators(e.fermatoAl) + u')');
            break;
        }
    }
    righe << QStringLiteral("Totale: file caricati: %1 di %2, ").arg(fileCaricati).arg(esiti.size())
                 + Conteggi(caricati, saltati);
    return righe.join(QStringLiteral("\r\n"));
}
