#include "platform/data/altriprogrammi.h"

#include "platform/data/processopresente.h"

#include <QStringList>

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
