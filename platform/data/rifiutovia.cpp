/*
 * Builds the error shown when a company file is refused because of another program's presence, and
 * the command that removes such a presence. An entry that is not a regular file gets a message of
 * its own; otherwise the text is put together from who holds the file, how that program reaches it
 * and why the two ways clash, each part falling back to a vaguer wording when the entry tells
 * less.
 */
#include "platform/data/rifiutovia.h"

#include "platform/data/altriprogrammi.h"
#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/viaalfile.h"

#include <QDir>

QString ComandoTogliPresenze(const QString& file)
{
    QString percorso = QDir::toNativeSeparators(file);
    // Inside single quotes the shell takes no escape, so each quote closes the text, adds an
    // escaped quote and opens it again: l'azienda becomes 'l'\''azienda'.
    percorso.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("cardello --togli-presenze '%1'").arg(percorso);
}

ErroreRuntime RifiutoVia(const QString& file, const AltraPresenza& altra, const ViaAlFile& propria, bool bloccoNonVisto)
{
    // Comes first because such an entry has no contents to name a program from.
    if (!altra.regolare) {
        return ErroreRuntime(
            ErroriDb::DatiBloccati,
            QStringLiteral(
                "Nella cartella '%1', dove ogni programma che modifica l'azienda lascia la propria "
                "presenza, c'è '%2', che non è un file: non si può leggere, e potrebbe essere la presenza di "
                "un programma che raggiunge il file '%3' per un'altra via. "
                "L'azienda non si apre finché resta lì: l'amministratore lo toglie, sul computer che ha il "
                "file, con: %4")
                .arg(QDir::toNativeSeparators(PresenzaPropria::Cartella(file)), altra.nome,
                     QDir::toNativeSeparators(file), ComandoTogliPresenze(file)));
    }
    const ContenutoPresenza& contenuto = altra.contenuto;
    // Who, first: what the clerk acts on. Then how each program reaches the
    // file and why that matters, for whoever sets the workstations up.
    QString chi = QStringLiteral("un programma di una versione precedente, che non dice chi è");
    // Stays empty when the entry is unreadable or names no way; it ends with a space because the
    // final text joins it directly to the reason.
    QString viaAltro;
    if (contenuto.leggibile) {
        chi = AltriProgrammi({altra});
        if (!contenuto.nomeVia.isEmpty())
            viaAltro = QStringLiteral("Quel programma la raggiunge per %1. ").arg(contenuto.nomeVia);
    }
    QString perche;
    // Tested before the ways themselves: here both claim to carry locks, so neither can be given
    // as the cause.
    if (bloccoNonVisto) {
        perche = QStringLiteral(
            "I blocchi che quel programma tiene sul file non arrivano fin qui, anche se le due vie "
            "dicono di portarli");
    } else if (!propria.blocchi) {
        perche = QStringLiteral(
                     "Questo programma la raggiunge per %1, che non porta i blocchi del database agli "
                     "altri programmi")
                     .arg(propria.nome);
    } else if (!viaAltro.isEmpty()) {
        // "Quella via" points back to the sentence in viaAltro, so this wording is used only when
        // that one is present.
        perche = QStringLiteral(
                     "Quella via non porta i blocchi del database agli altri programmi, e questo programma la "
                     "raggiunge per %1")
                     .arg(propria.nome);
    } else {
        perche = QStringLiteral(
                     "Quel programma la raggiunge per una via che non porta i blocchi del database agli "
                     "altri programmi, e questo per %1")
                     .arg(propria.nome);
    }
    // One arg call fills all the places in a single pass, so a "%1" inside a path or a name is not
    // taken for a place to fill.
    return ErroreRuntime(
        ErroriDb::DatiBloccati,
        QStringLiteral("L'azienda è aperta da %1: chiuderlo, poi riprovare. "
                       "%2%3: aprirla da tutte e due le parti danneggerebbe il file '%4'. Per lavorarci da più "
                       "postazioni insieme, montare la cartella condivisa con i blocchi (SMB/CIFS senza nobrl, NFS "
                       "con il servizio dei blocchi) da ogni postazione. "
                       "Se quel programma non è più in funzione (un computer solo sospeso o in pausa non basta: al "
                       "risveglio il programma riprenderebbe a scrivere), l'amministratore ne toglie la presenza con: "
                       "%5")
            .arg(chi, viaAltro, perche, QDir::toNativeSeparators(file), ComandoTogliPresenze(file)));
}
