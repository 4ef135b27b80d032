/*
 * Rewrites "?" placeholders as PostgreSQL's numbered ones and remembers, by the original text, the
 * EXECUTE to send in its place. A caller looks a text up first, and records the outcome of its
 * PREPARE only when nothing is known of it.
 */
#include "platform/data/preparatesulserver.h"

#include "platform/data/letteralisql.h"

std::optional<SegnapostiNumerati> NumeraSegnaposti(const QString& sql)
{
    SegnapostiNumerati esito;
    esito.sql.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Quoted texts and comments are skipped whole below, so only a dollar sign outside them
        // gets here.
        if (c == u'$') return std::nullopt;
        if (c == u'?') {
            esito.sql += u'$' + QString::number(++esito.quanti);
            continue;
        }
        qsizetype fine = i;
        if (c == u'\'' || c == u'"') {
            fine = LetteraliSql::FineTesto(reinterpret_cast<const char16_t*>(sql.utf16()), i, n) - 1;
            if (fine < 0) return std::nullopt;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            fine = sql.indexOf(u'\n', i);
            if (fine < 0) fine = n - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            fine = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fine < 0) return std::nullopt;
            ++fine;
        }
        // Copied whole, so "a = ? AND b = '?'" gives "a = $1 AND b = '?'", with one placeholder.
        esito.sql += QStringView(sql).mid(i, fine - i + 1);
        i = fine;
    }
    return esito;
}

std::optional<QString> PreparateSulServer::Esecuzione(const QString& sql) const
{
    const auto trovata = m_esecuzioni.constFind(sql);
    if (trovata == m_esecuzioni.constEnd()) return std::nullopt;
    return *trovata;
}

QString PreparateSulServer::NuovoNome()
{
    return QStringLiteral("cardello_preparata_%1").arg(++m_numero);
}

void PreparateSulServer::Preparata(const QString& sql, const QString& nome, int valori)
{
    QString esecuzione = QStringLiteral("EXECUTE ") + nome + u'(';
    for (int i = 0; i < valori; ++i) esecuzione += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    Ricorda(sql, esecuzione + u')');
}

void PreparateSulServer::Ricorda(const QString& sql, const QString& esecuzione)
{
    if (m_esecuzioni.size() >= MassimoTesti) m_esecuzioni.clear();
    m_esecuzioni.insert(sql, esecuzione);
}

void PreparateSulServer::Rifiutata(const QString& sql)
{
    // The empty text marks the refusal, distinct from the nullopt of a text never tried.
    Ricorda(sql, QString());
}

void PreparateSulServer::Svuota()
{
    // The counter goes on: the server still holds the old names.
    m_esecuzioni.clear();
}
