#include "platform/data/livelloripristinoodbc.h"

#include <QStringList>

namespace {

// The attributes of a connect string, in order: each name trimmed and
// upper-cased, with its value (a value between braces keeps its ";").
struct Attributo {
    QString nome;
    QString valore;
};

QList<Attributo> Attributi(const QString& stringa)
{
    QList<Attributo> attributi;
    qsizetype i = 0;
    while (i < stringa.size()) {
        const qsizetype uguale = stringa.indexOf(u'=', i);
        const qsizetype fine = stringa.indexOf(u';', i);
        if (uguale < 0 || (fine >= 0 && fine < uguale)) {
            i = fine < 0 ? stringa.size() : fine + 1;
            continue;
        }
        Attributo a{stringa.mid(i, uguale - i).trimmed().toUpper(), QString()};
        i = uguale + 1;
        if (i < stringa.size() && stringa[i] == u'{') {
            for (++i; i < stringa.size(); ++i) {
                if (stringa[i] != u'}') {
                    a.valore += stringa[i];
                } else if (i + 1 < stringa.size() && stringa[i + 1] == u'}') {
                    a.valore += u'}';
                    ++i;
                } else {
                    break;
                }
            }
            const qsizetype dopo = stringa.indexOf(u';', i);
            i = dopo < 0 ? stringa.size() : dopo + 1;
        } else {
            const qsizetype dopo = stringa.indexOf(u';', i);
            a.valore = stringa.mid(i, (dopo < 0 ? stringa.size() : dopo) - i).trimmed();
            i = dopo < 0 ? stringa.size() : dopo + 1;
        }
        attributi.append(a);
    }
    return attributi;
}

}  // namespace

QString ConLivelloRipristinoOdbc(const QString& stringa)
{
    bool postgres = false;
    for (const Attributo& a : Attributi(stringa)) {
        // The protocol and its level, under its name or the driver's short one.
        if (a.nome == QLatin1String("PROTOCOL") || a.nome == QLatin1String("A1")) return stringa;
        if (a.nome == QLatin1String("DRIVER"))
            postgres = a.valore.contains(QLatin1String("postgres"), Qt::CaseInsensitive)
                       || a.valore.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
    }
    if (!postgres) return stringa;
    return stringa + (stringa.trimmed().endsWith(u';') ? QString() : QStringLiteral(";"))
           + QStringLiteral("Protocol=7.4-0");
}
