#include "platform/data/altriprogrammi.h"

#include "platform/data/processopresente.h"
#include "platform/data/rifiutovia.h"

#include <QStringList>
#include <algorithm>

namespace {

QString Descrivi(const ProcessoPresente& processo, const QString& questoComputer)
{
    QString testo = processo.Chi();
    const QString computer = processo.host.trimmed();
    if (computer.isEmpty()) return testo;
    if (computer.compare(questoComputer, Qt::CaseInsensitive) == 0) return testo + QStringLiteral(", questo computer");
    if (computer.compare(processo.PostazioneDaMostrare().trimmed(), Qt::CaseInsensitive) == 0) return testo;
    return testo + QStringLiteral(", computer ") + computer;
}

}  // namespace

QString AltriProgrammi(const QList<AltraPresenza>& ostacoli, const QString& senzaNomi)
{
    if (ostacoli.isEmpty()) return QStringLiteral("un altro programma") + senzaNomi;
    const QString questoComputer = QuestoProcesso().host.trimmed();
    QStringList chi;
    for (const AltraPresenza& altra : ostacoli) {
        const QString descritto = Descrivi(altra.contenuto.processo, questoComputer);
        if (!chi.contains(descritto)) chi << descritto;
    }
    chi.sort(Qt::CaseInsensitive);
    return (ostacoli.size() == 1 ? QStringLiteral("un altro programma (") : QStringLiteral("altri programmi ("))
           + chi.join(QStringLiteral("; ")) + u')';
}

QString Chiuderlo(const QList<AltraPresenza>& ostacoli)
{
    return ostacoli.size() > 1 ? QStringLiteral("chiuderli") : QStringLiteral("chiuderlo");
}

QString SeNonInFunzione(const QList<AltraPresenza>& ostacoli, const QString& file)
{
    if (std::all_of(ostacoli.begin(), ostacoli.end(), [](const AltraPresenza& altra) { return altra.viva; }))
        return QString();
    return QStringLiteral(
               " Se %1 non è più in funzione (un computer solo sospeso o in pausa non basta: al "
               "risveglio riprenderebbe a scrivere), l'amministratore ne toglie la presenza, sul computer "
               "che ha il file, con: %2")
        .arg(ostacoli.size() > 1 ? QStringLiteral("uno di quei programmi") : QStringLiteral("quel programma"),
             ComandoTogliPresenze(file));
}
