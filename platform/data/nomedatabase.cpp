/*
 * Sorts a database name into one of four kinds and builds the ODBC connect string for it. TipoNome
 * chooses the kind, which the caller passes to StringaOdbc; that takes the attributes from the
 * name itself, from a file DSN or from a data source name, and appends the extra ones.
 */
#include "platform/data/nomedatabase.h"

#include "platform/data/erroridb.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// The attributes of the [ODBC] section of a file DSN, as a connect string.
QString LeggiFileDsn(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw ErroreFileNonTrovato(percorso);
    }
    QTextStream testo(&file);
    QStringList attributi;
    bool sezioneOdbc = false;
    while (!testo.atEnd()) {
        const QString riga = testo.readLine().trimmed();
        if (riga.startsWith(u'[')) {
            sezioneOdbc = riga.compare(QLatin1String("[ODBC]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype uguale = riga.indexOf(u'=');
        // Skips other sections, comments and lines without a key. The first equals sign splits the
        // line, so a value may contain others.
        if (!sezioneOdbc || uguale <= 0 || riga.startsWith(u';')) continue;
        attributi << riga.left(uguale).trimmed() + u'=' + ValoreAttributoOdbc(riga.mid(uguale + 1).trimmed());
    }
    return attributi.join(u';');
}

}  // namespace

TipoNomeDb TipoNome(const QString& nomeDb)
{
    // The prefix is tested first because a connect string may itself contain dots or end in
    // ".dsn".
    if (nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) return TipoNomeDb::StringaOdbc;
    if (nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)) return TipoNomeDb::FileDsn;
    if (!nomeDb.contains(u'.')) return TipoNomeDb::OrigineDati;
    return TipoNomeDb::FileDatabase;
}

QString ValoreAttributoOdbc(const QString& valore)
{
    const bool speciale =
        valore.contains(u';') || valore.contains(u'{') || valore.contains(u'}') || valore != valore.trimmed();
    if (!speciale) return valore;
    QString t = valore;
    // A closing brace is doubled so that it does not end the quoted value: a;b}c becomes {a;b}}c}.
    t.replace(u'}', QLatin1String("}}"));
    return u'{' + t + u'}';
}

QString StringaOdbc(TipoNomeDb tipo, const QString& nome, const QString& altri)
{
    QString s;
    switch (tipo) {
    // Drops the five characters of "ODBC;", which TipoNome has matched.
    case TipoNomeDb::StringaOdbc: s = nome.mid(5); break;
    case TipoNomeDb::FileDsn: s = LeggiFileDsn(nome); break;
    case TipoNomeDb::OrigineDati: s = QStringLiteral("DSN=") + ValoreAttributoOdbc(nome); break;
    case TipoNomeDb::FileDatabase: return QString();
    }
    QString extra = altri.trimmed();
    if (extra.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) extra = extra.mid(5);
    if (!extra.isEmpty()) {
        // One separator only: "DSN=Conti" with "ODBC;Uid=x" gives "DSN=Conti;Uid=x".
        if (!s.isEmpty() && !s.endsWith(u';')) s += u';';
        s += extra;
    }
    return s;
}
