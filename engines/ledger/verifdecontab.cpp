#include "engines/ledger/verifdecontab.h"

#include "engines/ledger/letterali.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

using namespace Letterali;

// The open items of a protocol, as the un-posting deletes them.
QString PerProtocollo(const QVariant& prefisso, const QVariant& numero, const QVariant& data)
{
    return QStringLiteral("(PreProt =") + Testo(prefisso) + QStringLiteral(" and NumProt =") + Lungo(numero)
           + QStringLiteral(" and DataProt =") + Data(data) + QStringLiteral(" and Tipo = '3')");
}

}  // namespace

int VerifDecontab(const FatturaDaVerificare& f, bool& pbTransito, bool& pbSenzaMov)
{
    const ContestoAzienda contesto = ContestoAzienda::Corrente();
    const QString collegamento = QStringLiteral(" where AnnoFat = ") + Intero(f.piAnno)
                                 + QStringLiteral(" and NumRifFat = ") + Lungo(static_cast<qlonglong>(f.plNumRif));
    RecDat rd;
    const auto apri = [&](const QString& sql) {
        return rd.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    };
    pbSenzaMov = true;
    QStringList scadenze;
    const QString transito = apri(QStringLiteral("Select PreProt, NumProt, DataProt from MovPnTesFatt") + collegamento);
    pbTransito = !rd.NoRecords(transito);
    if (pbTransito) {
        pbSenzaMov = false;
        scadenze.append(PerProtocollo(rd.Value(transito, QStringLiteral("PreProt")),
                                      rd.Value(transito, QStringLiteral("NumProt")),
                                      rd.Value(transito, QStringLiteral("DataProt"))));
    } else {
        const QString contabili =
            apri(QStringLiteral("Select NumReg, PreProt, NumProt, DataProt, StatoGio, StatoIva from MovPnTes")
                 + collegamento);
        for (; !rd.Eof(contabili); rd.MoveNext(contabili)) {
            if (pbSenzaMov) {
                scadenze.append(PerProtocollo(rd.Value(contabili, QStringLiteral("PreProt")),
                                              rd.Value(contabili, QStringLiteral("NumProt")),
                                              rd.Value(contabili, QStringLiteral("DataProt"))));
            }
            pbSenzaMov = false;
            if (!rd.ValueNull(contabili, QStringLiteral("StatoGio")).isNull()
                || !rd.ValueNull(contabili, QStringLiteral("StatoIva")).isNull())
                return DecontabStampata;
            scadenze.append(QStringLiteral("NumReg = ") + Lungo(rd.Value(contabili, QStringLiteral("NumReg"))));
        }
    }
    if (pbSenzaMov) scadenze.append(PerProtocollo(f.psPreDoc, static_cast<qlonglong>(f.plNumDoc), f.ptDataDoc));
    // One branch per way of finding them, each on its own index; an open item
    // found twice only makes the count larger, and only a count above 0
    // counts. The values stand in WHERE clauses, never in a select list, so
    // that the statement keeps one shape from invoice to invoice.
    QStringList rami;
    for (const QString& condizione : scadenze) {
        rami.append(QStringLiteral("Select 1 as Pagata from Scadenze where AnnoReg =") + Intero(f.piAnnoCont)
                    + QStringLiteral(" and ") + condizione
                    + QStringLiteral(" and (COALESCE(NumRegPag, 0) <> 0 or DataRegPag is not null"
                                     " or COALESCE(NumDist, 0) <> 0 or DataDist is not null)"));
    }
    const QString pagate = apri(QStringLiteral("Select count(*) as Pagate from (")
                                + rami.join(QStringLiteral(" union all ")) + QStringLiteral(") Trovate"));
    return UtilComuni::ConvNumero(rd.Value(pagate, QStringLiteral("Pagate"))) > 0 ? DecontabScadenzePagate
                                                                                  : DecontabPossibile;
}
