#include "platform/data/nomedatabase.h"

TipoNomeDb TipoNome(const QString& nomeDb)
{
    if (nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) return TipoNomeDb::StringaOdbc;
    if (nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)) return TipoNomeDb::FileDsn;
    if (!nomeDb.contains(u'.')) return TipoNomeDb::OrigineDati;
    return TipoNomeDb::FileDatabase;
}

QString ValoreAttributoOdbc(const QString& valore)
{
    const bool speciale = valore.contains(u';') || valore.contains(u'{') || valore.contains(u'}')
                          || valore != valore.trimmed();
    if (!speciale) return valore;
    QString t = valore;
    t.replace(u'}', QLatin1String("}}"));
    return u'{' + t + u'}';
}

QString StringaOdbc(TipoNomeDb tipo, const QString& nome, const QString& utente, const QString& password,
                    const QString& altri)
{
    QString s;
    switch (tipo) {
    case TipoNomeDb::StringaOdbc: s = nome.mid(5); break;
    case TipoNomeDb::FileDsn: s = QStringLiteral("FILEDSN=") + ValoreAttributoOdbc(nome); break;
    case TipoNomeDb::OrigineDati: s = QStringLiteral("DSN=") + ValoreAttributoOdbc(nome); break;
    case TipoNomeDb::FileDatabase: return QString();
    }
    auto aggiungi = [&s](const QString& attributo) {
        if (attributo.isEmpty()) return;
        if (!s.isEmpty() && !s.endsWith(u';')) s += u';';
        s += attributo;
    };
    if (tipo != TipoNomeDb::StringaOdbc && !utente.isEmpty()) {
        aggiungi(QStringLiteral("UID=") + ValoreAttributoOdbc(utente));
        if (!password.isEmpty()) aggiungi(QStringLiteral("PWD=") + ValoreAttributoOdbc(password));
    }
    QString extra = altri.trimmed();
    if (extra.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) extra = extra.mid(5);
    aggiungi(extra);
    return s;
}
