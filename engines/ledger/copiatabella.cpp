/*
 * Builds two Insert ... Select statements for a pair of tables and runs one of them for each
 * registration. The constructor does all the work on columns and names; Esegui and EseguiNumerata
 * only bind keys, which is why they are const and can be repeated. The statements differ in a
 * single select item, the one that supplies NumReg.
 */
#include "engines/ledger/copiatabella.h"

#include "frame/core/contestoazienda.h"
#include "frame/locks/giornale.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QStringList>

CopiaTabella::CopiaTabella(const ContestoAzienda& contesto, const QString& origine, const QString& destinazione)
{
    QHash<QString, QString> sorgente;  // by folded name: the source's own name
    QString nomeOrigine;
    for (const CampoTabella& c : contesto.db->Campi(contesto.connessione, origine)) {
        sorgente.insert(c.nome.toCaseFolded(), c.nome);
        // The names used in the SQL are those Campi reports, not the ones passed in.
        nomeOrigine = c.tabella;
    }
    const Dialetto dialetto = contesto.db->DialettoConn(contesto.connessione);
    const QString tabellaOrigine = SqlDialetto::Identificatore(dialetto, nomeOrigine);
    QString nomeDestinazione;
    QStringList colonne, valori, numerati;
    for (const CampoTabella& c : contesto.db->Campi(contesto.connessione, destinazione)) {
        nomeDestinazione = c.tabella;
        const auto trovata = sorgente.constFind(c.nome.toCaseFolded());
        // A target column the source lacks is left out of the Insert and takes the table's
        // default.
        if (trovata == sorgente.cend()) continue;
        colonne.append(SqlDialetto::Identificatore(dialetto, c.nome));
        const QString valore = tabellaOrigine + u'.' + SqlDialetto::Identificatore(dialetto, *trovata);
        valori.append(valore);
        // colonne, valori and numerati grow together, so position n means the same column in each.
        // The CAST gives the bound number a type, which a bare placeholder in a select list does
        // not have.
        const bool numero = StessoCodice(c.nome, "NumReg");
        numerati.append(numero ? QStringLiteral("CAST(? AS INTEGER)") : valore);
    }
    const QString inserisci = QStringLiteral("Insert Into ") + SqlDialetto::Identificatore(dialetto, nomeDestinazione)
                              + QStringLiteral(" (") + colonne.join(QStringLiteral(", ")) + QStringLiteral(") Select ");
    const QString chiave = QStringLiteral(" where ") + tabellaOrigine + QStringLiteral(".Anno = ? and ")
                           + tabellaOrigine + QStringLiteral(".NumReg = ?");
    m_copia = inserisci + valori.join(QStringLiteral(", ")) + QStringLiteral(" From ") + tabellaOrigine + chiave;
    m_copiaNumerata =
        inserisci + numerati.join(QStringLiteral(", ")) + QStringLiteral(" From ") + tabellaOrigine + chiave;
}

// Without rinumera the rows keep their number and numRegDestinazione is ignored.
void CopiaTabella::Esegui(const ContestoAzienda& contesto, int anno, long numReg, bool rinumera,
                          long numRegDestinazione) const
{
    const QVariant annoSql = anno;
    const QVariant numRegSql = static_cast<qlonglong>(numReg);
    if (rinumera)
        EseguiNumerata(contesto, anno, numReg, numRegDestinazione);
    else
        contesto.db->EseguiConValori(contesto.connessione, m_copia, {annoSql, numRegSql});
}

void CopiaTabella::EseguiNumerata(const ContestoAzienda& contesto, int anno, long numReg, long numRegDestinazione) const
{
    // The new number is bound first because its placeholder stands in the select list, ahead of
    // the two in the where clause. The target must therefore have a NumReg column.
    contesto.db->EseguiConValori(contesto.connessione, m_copiaNumerata,
                                 {static_cast<qlonglong>(numRegDestinazione), anno, static_cast<qlonglong>(numReg)});
}
