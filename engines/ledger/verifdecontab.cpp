/*
 * Decides whether an invoice's posting can be undone, by reading its journal movements and then
 * the open items tied to them. The transit table is read first, and the ledger only when it has no
 * row for the invoice. Each movement found adds to a list of conditions on Scadenze, which are
 * joined into a single count of items already paid or in a remittance list. A print mark ends the
 * check before that count is made.
 */
#include "engines/ledger/verifdecontab.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The open items of a protocol, as the un-posting deletes them.
QString PerProtocollo(const ContestoAzienda& contesto, const QVariant& prefisso, const QVariant& numero,
                      const QVariant& data)
{
    // The outer brackets keep the condition whole when it is joined to others with "and".
    return QStringLiteral("(PreProt =") + contesto.Lit(prefisso, TipoTesto) + QStringLiteral(" and NumProt =")
           + contesto.Lit(numero, TipoLungo) + QStringLiteral(" and DataProt =") + contesto.Lit(data, TipoData)
           + QStringLiteral(" and Tipo = '3')");
}

// The movement on which the recordset `nome` stands.
MovimentoFattura MovimentoDaVerificare(const RecDat& rd, const QString& nome)
{
    return {UtilComuni::ConvIntero(rd.Value(nome, QStringLiteral("Anno"))),
            UtilComuni::ConvNumero(rd.Value(nome, QStringLiteral("NumReg"))), rd.Value(nome, QStringLiteral("PreProt")),
            rd.Value(nome, QStringLiteral("NumProt")), rd.Value(nome, QStringLiteral("DataProt"))};
}

}  // namespace

// Both flags are settled before code 1 or 2 is returned, so the caller can read them whatever the
// result; the movement list is filled for code 0 alone.
int VerifDecontab(const ContestoAzienda& contesto, const FatturaDaVerificare& f, bool& pbTransito, bool& pbSenzaMov,
                  QList<MovimentoFattura>* movimenti)
{
    const QString collegamento = QStringLiteral(" where AnnoFat = ") + contesto.Lit(f.piAnno, TipoIntero)
                                 + QStringLiteral(" and NumRifFat = ")
                                 + contesto.Lit(static_cast<qlonglong>(f.plNumRif), TipoLungo);
    RecDat rd;
    const auto apri = [&](const QString& sql) {
        return rd.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    };
    // Stays true until a movement turns up in either table.
    pbSenzaMov = true;
    QList<MovimentoFattura> letti;
    QStringList scadenze;
    const QString transito =
        apri(QStringLiteral("Select Anno, NumReg, PreProt, NumProt, DataProt from MovPnTesFatt") + collegamento);
    pbTransito = !rd.NoRecords(transito);
    if (pbTransito) {
        pbSenzaMov = false;
        // The recordset still stands on its first row here: that row's protocol is the one
        // condition a transit entry gives, while the loop below collects its movements only if the
        // caller asked for them.
        scadenze.append(PerProtocollo(contesto, rd.Value(transito, QStringLiteral("PreProt")),
                                      rd.Value(transito, QStringLiteral("NumProt")),
                                      rd.Value(transito, QStringLiteral("DataProt"))));
        for (; movimenti && !rd.Eof(transito); rd.MoveNext(transito)) letti.append(MovimentoDaVerificare(rd, transito));
    } else {
        const QString contabili =
            apri(QStringLiteral("Select Anno, NumReg, PreProt, NumProt, DataProt, StatoGio, StatoIva from MovPnTes")
                 + collegamento);
        for (; !rd.Eof(contabili); rd.MoveNext(contabili)) {
            // True on the first registration alone, so the protocol is added once while every
            // registration adds its own NumReg. Two registrations give three conditions: one
            // protocol and two numbers.
            if (pbSenzaMov) {
                scadenze.append(PerProtocollo(contesto, rd.Value(contabili, QStringLiteral("PreProt")),
                                              rd.Value(contabili, QStringLiteral("NumProt")),
                                              rd.Value(contabili, QStringLiteral("DataProt"))));
            }
            pbSenzaMov = false;
            // One mark, journal or VAT, on one registration is enough to refuse the whole invoice.
            // ValueNull is used because the test is for Null itself, not for an empty value.
            if (!rd.ValueNull(contabili, QStringLiteral("StatoGio")).isNull()
                || !rd.ValueNull(contabili, QStringLiteral("StatoIva")).isNull())
                return DecontabStampata;
            scadenze.append(QStringLiteral("NumReg = ")
                            + contesto.Lit(rd.Value(contabili, QStringLiteral("NumReg")), TipoLungo));
            if (movimenti) letti.append(MovimentoDaVerificare(rd, contabili));
        }
        // The query has no "order by", so key order is made here. The year is compared first:
        // registration 90 of 2023 comes before 5 of 2024.
        std::sort(letti.begin(), letti.end(), [](const MovimentoFattura& a, const MovimentoFattura& b) {
            return std::pair(a.anno, a.numReg) < std::pair(b.anno, b.numReg);
        });
    }
    // Without movements the invoice's own references stand in for the protocol. This also means
    // that at least one condition exists on each path, so the union below is never empty.
    if (pbSenzaMov)
        scadenze.append(PerProtocollo(contesto, f.psPreDoc, static_cast<qlonglong>(f.plNumDoc), f.ptDataDoc));
    // One branch per way of finding them, each on its own index; an open item
    // found twice only makes the count larger, and only a count above 0
    // counts. The values stand in WHERE clauses, never in a select list, so
    // that the statement keeps one shape from invoice to invoice.
    QStringList rami;
    for (const QString& condizione : scadenze) {
        rami.append(QStringLiteral("Select 1 as Pagata from Scadenze where AnnoReg =")
                    + contesto.Lit(f.piAnnoCont, TipoIntero) + QStringLiteral(" and ") + condizione
                    + QStringLiteral(" and (COALESCE(NumRegPag, 0) <> 0 or DataRegPag is not null"
                                     " or COALESCE(NumDist, 0) <> 0 or DataDist is not null)"));
    }
    // An aggregate without grouping returns one row even when nothing matches, so the value can be
    // read without testing for records.
    const QString pagate = apri(QStringLiteral("Select count(*) as Pagate from (")
                                + rami.join(QStringLiteral(" union all ")) + QStringLiteral(") Trovate"));
    if (UtilComuni::ConvNumero(rd.Value(pagate, QStringLiteral("Pagate"))) > 0) return DecontabScadenzePagate;
    if (movimenti) *movimenti = letti;
    return DecontabPossibile;
}
