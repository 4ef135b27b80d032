// The sums of the level rows of a main row.

#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/data/catalogo.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

// Adds up value and quantity of the level rows that share Anno, NumRif and RigLiv, for the main
// row they belong to. Without deferred writes one SUM over the table answers. When m_righeRinviate
// is set, the waiting writes of the current group enter the query as a VALUES list joined to the
// table by its key, so that the sum counts a row's new value instead of the stored one. The
// question marks are bound by position, so the SQL text and the list of values must keep the same
// order.
QString Confronto(const QString& tabella, const QString& colonna)
{
    return tabella + u'.' + colonna + QStringLiteral(" = ?");
}

}  // namespace

void RicalcoloPrezzi::SommaLivelli(int anno, long numRif, long rigLiv, double& valore, double& quantita)
{
    if (!m_righeRinviate) {
        RecDat rec;
        const QString rs =
            rec.Open(*m_contesto.db, m_contesto.connessione, QString(),
                     QStringLiteral("SELECT SUM(ValTotale) AS TotDocum, SUM(Qta) AS TotQta FROM ") + m_famiglia.Livelli
                         + QStringLiteral(" WHERE Anno = ") + m_contesto.Lit(anno, TipoIntero)
                         + QStringLiteral(" AND NumRif = ") + m_contesto.Lit(qlonglong(numRif), TipoLungo)
                         + QStringLiteral(" AND RigLiv = ") + m_contesto.Lit(qlonglong(rigLiv), TipoLungo),
                     false, RsSolaLettura);
        valore = UtilComuni::ConvDouble(rec.Value(rs, QStringLiteral("TotDocum")));
        quantita = UtilComuni::ConvDouble(rec.Value(rs, QStringLiteral("TotQta")));
        rec.Close(rs);
        return;
    }
    // On a server the group's level rows are not written yet: each row's new
    // value, by its key, takes the place of the table's in the same sum.
    const QString& l = m_famiglia.Livelli;
    // The document's three values are bound twice, once for each use of dove: they open the list
    // here and close it after the waiting rows.
    const QList<QVariant> documento{anno, qlonglong(numRif), qlonglong(rigLiv)};
    QList<QVariant> valori = documento;
    QString nuovi;
    QString unione;
    for (qsizetype i = m_inizioGruppo; i < m_righeInSospeso.size(); ++i) {
        const ScritturaRinviata& s = m_righeInSospeso[i];
        // Only writes of the level table that set ValTotale take part; a level row without one
        // counts with its stored value.
        if (s.tabella->nome.compare(l, Qt::CaseInsensitive) != 0) continue;
        const qsizetype colonna = s.colonne.indexOf(s.tabella->IndiceColonna(QStringLiteral("ValTotale")));
        if (colonna < 0) continue;
        QString riga = QStringLiteral("(CAST(? AS numeric)");
        valori.append(s.valori[colonna]);
        for (qsizetype k = 0; k < s.tabella->chiave.size(); ++k) {
            const ColonnaCatalogo& chiave = s.tabella->colonne[s.tabella->chiave[k]];
            riga += chiave.tipo.memoria == Memoria::Intero ? QStringLiteral(", CAST(? AS bigint)")
                                                           : QStringLiteral(", CAST(? AS text)");
            // The key values follow the column values in s.valori: with 4 columns, key part 0 is
            // at index 4.
            valori.append(s.valori[s.colonne.size() + k]);
            // The join condition is the same for all waiting rows, so only the first one, while
            // nuovi is still empty, builds it.
            if (nuovi.isEmpty())
                unione += (k > 0 ? QStringLiteral(" AND l.") : QStringLiteral("l.")) + chiave.nome
                          + QStringLiteral(" = v.k") + QString::number(k);
        }
        if (nuovi.isEmpty()) {
            QString nomi = QStringLiteral("v");
            for (qsizetype k = 0; k < s.tabella->chiave.size(); ++k) nomi += QStringLiteral(", k") + QString::number(k);
            nuovi = QStringLiteral(" LEFT JOIN (VALUES ") + riga + u')';
            unione = QStringLiteral(") AS v(") + nomi + QStringLiteral(") ON ") + unione;
            continue;
        }
        nuovi += QStringLiteral(", ") + riga + u')';
    }
    const QString dove = QStringLiteral(" WHERE ") + Confronto(QStringLiteral("l"), QStringLiteral("Anno"))
                         + QStringLiteral(" AND ") + Confronto(QStringLiteral("l"), QStringLiteral("NumRif"))
                         + QStringLiteral(" AND ") + Confronto(QStringLiteral("l"), QStringLiteral("RigLiv"));
    // k0 is null only where no waiting row matched, so a new value that is itself null still
    // replaces the stored one. Stored values 10, 20 and 30 with 25 waiting for the second give 65.
    const QString somma = nuovi.isEmpty() ? QStringLiteral("l.ValTotale")
                                          : QStringLiteral("CASE WHEN v.k0 IS NULL THEN l.ValTotale ELSE v.v END");
    valori.append(documento);
    // The quantities as the table holds them, summed as before.
    const QString sql = QStringLiteral("SELECT (SELECT SUM(l.Qta) FROM ") + l + QStringLiteral(" l") + dove
                        + QStringLiteral(") AS TotQta, (SELECT SUM(") + somma + QStringLiteral(") FROM ") + l
                        + QStringLiteral(" l") + nuovi + unione + dove + QStringLiteral(") AS TotDocum");
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(m_contesto.connessione, sql, valori);
    quantita = riga.isEmpty() ? 0 : UtilComuni::ConvDouble(riga[0]);
    valore = riga.size() < 2 ? 0 : UtilComuni::ConvDouble(riga[1]);
}
