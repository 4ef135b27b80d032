#include "frame/files/marchetrasferito.h"

#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QMap>

namespace {

constexpr qsizetype chiaviPerIstruzione = 500;

}  // namespace

MarcheTrasferito::MarcheTrasferito(QString tabella, QStringList colonne, QList<int> tipi)
    : m_tabella(std::move(tabella)), m_colonne(std::move(colonne)), m_tipi(std::move(tipi))
{
}

void MarcheTrasferito::Aggiungi(const QVariantList& chiave, const QString& descrizione)
{
    m_chiavi.append(chiave);
    m_descrizioni.append(descrizione);
}

void MarcheTrasferito::Esegui(DbAzienda& db, const QString& connessione, Dialetto dialetto) const
{
    const qsizetype ultima = m_colonne.size() - 1;
    // Condition on the leading key columns -> literals of the last column.
    QMap<QString, QStringList> gruppi;
    for (const QVariantList& chiave : m_chiavi) {
        QString condizione;
        for (qsizetype i = 0; i < ultima; ++i) {
            condizione += SqlDialetto::NomeSql(dialetto, m_colonne.at(i)) + QStringLiteral(" = ") +
                          UtilComuni::ValoreSql(chiave.at(i), m_tipi.at(i), dialetto) + QStringLiteral(" And ");
        }
        gruppi[condizione].append(UtilComuni::ValoreSql(chiave.at(ultima), m_tipi.at(ultima), dialetto));
    }
    const QString inizio = QStringLiteral("Update ") + SqlDialetto::NomeSql(dialetto, m_tabella) +
                           QStringLiteral(" Set Trasferito = 'S' Where ");
    const QString colonnaFinale = SqlDialetto::NomeSql(dialetto, m_colonne.at(ultima));
    for (auto g = gruppi.cbegin(); g != gruppi.cend(); ++g) {
        const QStringList& valori = g.value();
        for (qsizetype da = 0; da < valori.size(); da += chiaviPerIstruzione) {
            const QStringList parte = valori.mid(da, chiaviPerIstruzione);
            db.Execute(connessione, inizio + g.key() + colonnaFinale + QStringLiteral(" In (") +
                                        parte.join(QStringLiteral(", ")) + QStringLiteral(")"));
        }
    }
}
