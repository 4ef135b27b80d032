/*
 * Parses an ODBC connect string in one left-to-right scan, adds an attribute to such a string, and
 * recognises PostgreSQL drivers by a case-insensitive substring of their name or library.
 */
#include "platform/data/attributiodbc.h"

QList<AttributoOdbc> AttributiOdbc(const QString& stringa)
{
    QList<AttributoOdbc> attributi;
    qsizetype i = 0;
    while (i < stringa.size()) {
        const qsizetype uguale = stringa.indexOf(u'=', i);
        const qsizetype fine = stringa.indexOf(u';', i);
        // A piece with no "=" before its ";" is skipped, so "abc;X=1" yields only X.
        if (uguale < 0 || (fine >= 0 && fine < uguale)) {
            i = fine < 0 ? stringa.size() : fine + 1;
            continue;
        }
        AttributoOdbc a{stringa.mid(i, uguale - i).trimmed().toUpper(), QString()};
        i = uguale + 1;
        if (i < stringa.size() && stringa[i] == u'{') {
            for (++i; i < stringa.size(); ++i) {
                // Inside braces ";" is plain text and "}}" stands for one "}": "{a}}b;c}" gives
                // "a}b;c". The loop leaves i on the closing brace, or at the end of the string if
                // there is none.
                if (stringa[i] != u'}') {
                    a.valore += stringa[i];
                } else if (i + 1 < stringa.size() && stringa[i + 1] == u'}') {
                    a.valore += u'}';
                    ++i;
                } else {
                    break;
                }
            }
            // Anything between the closing brace and the next ";" is dropped.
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

QString ConAttributoOdbc(const QString& stringa, const QString& attributo)
{
    return stringa + (stringa.trimmed().isEmpty() || stringa.trimmed().endsWith(u';') ? QString() : QStringLiteral(";"))
           + attributo;
}

bool DriverPostgres(const QString& valore)
{
    return valore.contains(QLatin1String("postgres"), Qt::CaseInsensitive)
           || valore.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
}
