/*
 * Turns command line texts into data: LeggiAzioni separates actions, kept in the order given, from
 * the other arguments, and ParametroComando turns a text into a single value or a list.
 */
#include "app/gruvola-menu/azioni.h"

#include "platform/util/errore.h"

#include <QVariantList>

QList<Azione> LeggiAzioni(const QStringList& argomenti, QStringList& resto)
{
    static const QList<std::pair<QString, Azione::Tipo>> conValore = {
        {QStringLiteral("--imposta"), Azione::Imposta},
        {QStringLiteral("--lancia"), Azione::Lancia},
        {QStringLiteral("--attendi-form"), Azione::AttendiForm},
        {QStringLiteral("--comando"), Azione::Comando},
    };
    QList<Azione> azioni;
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti.at(i);
        if (a == QLatin1String("--attendi-fine")) {
            azioni.append({Azione::AttendiFine, QString()});
            continue;
        }
        const auto tipo =
            std::find_if(conValore.begin(), conValore.end(), [&a](const auto& p) { return p.first == a; });
        if (tipo == conValore.end()) {
            // Unknown arguments are not an error here; they are added to resto for the caller to
            // judge.
            resto << a;
            continue;
        }
        if (i + 1 >= argomenti.size()) throw ErroreRuntime(5, QStringLiteral("Manca il valore dell'opzione %1").arg(a));
        // The next argument is taken as the value whatever it looks like: "--lancia
        // --attendi-fine" gives one Lancia action with the text "--attendi-fine".
        azioni.append({tipo->second, argomenti.at(++i)});
    }
    return azioni;
}

QVariant ParametroComando(const QString& testo)
{
    if (!(testo.startsWith(QLatin1Char('[')) && testo.endsWith(QLatin1Char(']')))) return testo;
    QVariantList elementi;
    for (const QString& e : testo.mid(1, testo.size() - 2).split(QLatin1Char(','))) {
        bool numero = false;
        const int n = e.trimmed().toInt(&numero);
        // "[3, x]" gives the integer 3 and the string " x", whose space is kept; "[]" gives one
        // empty string, not an empty list.
        elementi.append(numero ? QVariant(n) : QVariant(e));
    }
    return elementi;
}
