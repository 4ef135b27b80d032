#include "platform/data/altriprogrammi.h"

#include "platform/data/processopresente.h"
#include "platform/data/rifiutovia.h"

#include <QStringList>
#include <algorithm>

namespace {

// "questo computer" only for a program of this very system (its boot and
// process space): two containers, or two namespaces of one machine, may share
// a host name and still not see each other's processes. Any other program is
// named by its host, unless the workstation shown already names it.
QString Descrivi(const ProcessoPresente& processo, const QString& questaMacchina)
{
    QString testo = processo.Chi();
    if (!processo.macchina.isEmpty() && processo.macchina == questaMacchina)
        return testo + QStringLiteral(", questo computer");
    const QString computer = processo.host.trimmed();
    if (computer.isEmpty()) return testo;
    if (computer.compare(processo.PostazioneDaMostrare().trimmed(), Qt::CaseInsensitive) == 0) return testo;
    return testo + QStringLiteral(", computer ") + computer;
}

}  // namespace

QString NomiDeiProgrammi(const QList<AltraPresenza>& programmi)
{
    const QString questaMacchina = QuestoProcesso().macchina;
    QStringList chi;
    for (const AltraPresenza& altra : programmi) {
        const QString descritto = Descrivi(altra.contenuto.processo, questaMacchina);
        if (!chi.contains(descritto)) chi << descritto;
    }
    chi.sort(Qt::CaseInsensitive);
    return chi.join(QStringLiteral("; "));
}

QString AltriProgrammi(const QList<AltraPresenza>& ostacoli, const QString& senzaNomi)
{
    if (ostacoli.isEmpty()) return QStringLiteral("un altro programma") + senzaNomi;
    return (ostacoli.size() == 1 ? QStringLiteral("un altro programma (") : QStringLiteral("altri programmi ("))
           + NomiDeiProgrammi(ostacoli) + u')';
}

QString Chiuderlo(const QList<AltraPresenza>& ostacoli)
{
    return ostacoli.size() > 1 ? QStringLiteral("chiuderli") : QStringLiteral("chiuderlo");
}

QString SeNonInFunzione(const QList<AltraPresenza>& ostacoli, const QString& file)
{
    // Judged not running: stale but kept, or of a way that keeps no lock in
    // common with this one and not seen rewritten, or no entry at all.
    const auto ferma = [](const AltraPresenza& altra) {
        return altra.fermaTenuta || (altra.senzaBlocchiComuni && !altra.viva) || !altra.regolare;
    };
    if (std::none_of(ostacoli.begin(), ostacoli.end(), ferma)) return QString();
    return QStringLiteral(
               " Se %1 non è più in funzione (un computer solo sospeso o in pausa non basta: al "
               "risveglio riprenderebbe a scrivere), l'amministratore ne toglie la presenza, sul computer "
               "che ha il file, con: %2")
        .arg(ostacoli.size() > 1 ? QStringLiteral("uno di quei programmi") : QStringLiteral("quel programma"),
             ComandoTogliPresenze(file));
}
