#include "platform/data/preparatesulserver.h"

std::optional<SegnapostiNumerati> NumeraSegnaposti(const QString& sql)
{
    SegnapostiNumerati esito;
    esito.sql.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'$') return std::nullopt;
        if (c == u'?') {
            esito.sql += u'$' + QString::number(++esito.quanti);
            continue;
        }
        qsizetype fine = i;
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays part of the text or name.
            fine = i + 1;
            for (;;) {
                fine = sql.indexOf(c, fine);
                if (fine < 0) return std::nullopt;
                if (fine + 1 < n && sql[fine + 1] == c) {
                    fine += 2;
                    continue;
                }
                break;
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            fine = sql.indexOf(u'\n', i);
            if (fine < 0) fine = n - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            fine = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fine < 0) return std::nullopt;
            ++fine;
        }
        esito.sql += QStringView(sql).mid(i, fine - i + 1);
        i = fine;
    }
    return esito;
}

std::optional<QString> PreparateSulServer::Nome(const QString& sql) const
{
    const auto trovato = m_nomi.constFind(sql);
    if (trovato == m_nomi.constEnd()) return std::nullopt;
    return *trovato;
}

QString PreparateSulServer::NuovoNome()
{
    return QStringLiteral("cardello_preparata_%1").arg(++m_numero);
}

void PreparateSulServer::Preparata(const QString& sql, const QString& nome)
{
    if (m_nomi.size() >= MassimoTesti) m_nomi.clear();
    m_nomi.insert(sql, nome);
}

void PreparateSulServer::Rifiutata(const QString& sql)
{
    Preparata(sql, QString());
}

void PreparateSulServer::Svuota()
{
    m_nomi.clear();
}
