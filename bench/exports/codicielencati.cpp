/*
 * Gathers the keys of master rows, deals them into batches and writes the SQL condition that picks
 * one batch. The columns passed to CondizioneLotto must stand in the same order as the parts of
 * the keys given to Aggiungi.
 */
#include "bench/exports/codicielencati.h"

#include "platform/data/sqldialetto.h"

#include <algorithm>

namespace EsportazioniSemplici {

bool CodiciElencati::Aggiungi(const QStringList& chiave)
{
    if (std::all_of(chiave.begin(), chiave.end(), [](const QString& p) { return p.trimmed().isEmpty(); })) return false;
    // The separator keeps {"1", "23"} and {"12", "3"} apart.
    const QString piegata = chiave.join(QChar(0x1F)).toCaseFolded();
    if (m_viste.contains(piegata)) return false;
    m_viste.insert(piegata);
    m_chiavi.append(chiave);
    return true;
}

QList<QList<QStringList>> CodiciElencati::Lotti(int parti) const
{
    QList<QList<QStringList>> lotti(1);
    int nellUltimo = 0;
    for (const QStringList& chiave : m_chiavi) {
        // With 80 parts, keys of three parts go 27 to a batch, since 26 hold 78.
        if (nellUltimo >= parti) {
            lotti.append(QList<QStringList>());
            nellUltimo = 0;
        }
        lotti.last().append(chiave);
        nellUltimo += int(chiave.size());
    }
    if (lotti.last().isEmpty()) lotti.removeLast();
    return lotti;
}

QString CondizioneLotto(const ContestoAzienda& contesto, const QStringList& colonne, const QList<QStringList>& lotto,
                        QVariantList& valori)
{
    QStringList uguaglianze;
    for (const QString& colonna : colonne) {
        // A name qualified by its table: each part as the dialect writes a name.
        QStringList parti = colonna.split(u'.');
        for (QString& parte : parti) parte = SqlDialetto::NomeSql(contesto.dialetto, parte);
        uguaglianze << parti.join(u'.') + QStringLiteral(" = ?");
    }
    const QString unaChiave = u'(' + uguaglianze.join(QStringLiteral(" And ")) + u')';
    QStringList chiavi;
    for (const QStringList& chiave : lotto) {
        chiavi << unaChiave;
        // The values follow the order of the question marks; a part the key lacks is bound as an
        // empty text.
        for (qsizetype i = 0; i < colonne.size(); ++i) valori << chiave.value(i);
    }
    return chiavi.join(QStringLiteral(" Or "));
}

}  // namespace EsportazioniSemplici
