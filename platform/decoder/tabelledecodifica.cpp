#include "platform/decoder/tabelledecodifica.h"

#include "platform/util/errore.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, TabellaDecodifica>& Tabelle()
{
    static const QHash<QString, TabellaDecodifica> tabelle = {
        {QStringLiteral("articolo"), {QStringLiteral("Articoli"), QStringLiteral("Articolo")}},
        {QStringLiteral("articolocod"), {QStringLiteral("Articoli"), QStringLiteral("Articolo")}},
        {QStringLiteral("conto"), {QStringLiteral("PianoConti"), QString()}},
        {QStringLiteral("causale"), {QStringLiteral("Causali"), QStringLiteral("Causale")}},
        {QStringLiteral("fattdocumento"), {QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento")}},
        {QStringLiteral("magcausale"), {QStringLiteral("MagCausali"), QStringLiteral("MagCausale")}},
        {QStringLiteral("agente"), {QStringLiteral("Agenti"), QStringLiteral("Agente")}},
        {QStringLiteral("decodifiche"), {QStringLiteral("Decodifiche"), QStringLiteral("Codice")}},
        {QStringLiteral("zona"), {QStringLiteral("Zone"), QStringLiteral("Zona")}},
        {QStringLiteral("moneta"), {QStringLiteral("Monete"), QStringLiteral("Moneta")}},
    };
    return tabelle;
}

}  // namespace

TabellaDecodifica TabellaDi(const QString& identificativo)
{
    const auto t = Tabelle().constFind(identificativo.toLower());
    if (t == Tabelle().constEnd())
        throw ErroreRuntime(5, QStringLiteral("Decodifica sconosciuta: %1").arg(identificativo),
                            QStringLiteral("VelAiutoDecod"));
    return *t;
}

QString EspressioneCodice(const QString& identificativo, Dialetto dialetto)
{
    const TabellaDecodifica t = TabellaDi(identificativo);
    if (!t.colonnaCodice.isEmpty()) return t.colonnaCodice;
    return dialetto == Dialetto::SqlServer ? QStringLiteral("(Gruppo + Mastro + Conto)")
                                           : QStringLiteral("(Gruppo || Mastro || Conto)");
}

QString CondizioneCodice(const QString& identificativo, const QString& codice, Dialetto dialetto)
{
    const bool mastro = TabellaDi(identificativo).colonnaCodice.isEmpty() && codice.size() <= 2;
    return (mastro ? QStringLiteral("Mastro") : EspressioneCodice(identificativo, dialetto)) + QStringLiteral(" = ?");
}

QString FiltroPortabile(const QString& filtro)
{
    static const QRegularExpression ucase(QStringLiteral("\\bucase\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    QString f = filtro;
    return f.replace(ucase, QStringLiteral("upper("));
}
