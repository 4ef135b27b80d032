#include "platform/data/rifiutovia.h"

#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/viaalfile.h"

#include <QDir>

QString ComandoTogliPresenze(const QString& file)
{
    QString percorso = QDir::toNativeSeparators(file);
    percorso.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("cardello --togli-presenze '%1'").arg(percorso);
}

ErroreRuntime RifiutoVia(const QString& file, const AltraPresenza& altra, const ViaAlFile& propria, bool bloccoNonVisto)
{
    const ContenutoPresenza& contenuto = altra.contenuto;
    QString chi = QStringLiteral(
        "un programma di una versione precedente, che non dice chi è né per quale via la "
        "raggiunge");
    if (contenuto.leggibile) {
        chi = contenuto.processo.Chi();
        if (!contenuto.processo.host.isEmpty()) chi += QStringLiteral(", computer %1").arg(contenuto.processo.host);
        chi = QStringLiteral("un altro programma (%1)").arg(chi);
        if (!contenuto.nomeVia.isEmpty()) chi += QStringLiteral(" che la raggiunge per %1").arg(contenuto.nomeVia);
    }
    QString perche;
    if (bloccoNonVisto) {
        perche = QStringLiteral(
            "I blocchi che quel programma tiene sul file non arrivano fin qui, anche se le due vie "
            "dicono di portarli");
    } else if (!propria.blocchi) {
        perche = QStringLiteral(
                     "Questo programma la raggiunge per %1, che non porta i blocchi del database agli "
                     "altri programmi")
                     .arg(propria.nome);
    } else {
        perche = QStringLiteral(
                     "Quel programma la raggiunge per una via che non porta i blocchi del database agli "
                     "altri programmi, e questo per %1")
                     .arg(propria.nome);
    }
    return ErroreRuntime(
        ErroriDb::DatiBloccati,
        QStringLiteral("L'azienda '%1' è aperta da %2. %3: aprirla da tutte e due le parti danneggerebbe il file. "
                       "Chiudere quel programma, oppure montare la cartella condivisa con i blocchi (SMB/CIFS senza "
                       "nobrl, NFS con il servizio dei blocchi) da ogni postazione. Se quel programma non è più in "
                       "funzione, l'amministratore ne toglie la presenza con: %4")
            .arg(QDir::toNativeSeparators(file), chi, perche, ComandoTogliPresenze(file)));
}
