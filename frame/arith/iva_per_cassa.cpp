/*
 * Decides whether a document falls under cash-basis VAT, testing its arguments first and querying
 * the journal only for a credit note that passes them. RegolaFattura is the rule for invoices and
 * also the fallback when FlagFatturaStornata finds no entry. The order matters: the period and
 * insolvency tests come before the stored flag, so an "S" on the credited invoice cannot override
 * them.
 */
#include "frame/arith/iva_per_cassa.h"

#include "frame/arith/separa_conto.h"
#include "frame/core/contestoazienda.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <optional>

namespace {

const QString Si = QStringLiteral("S");
const QString No = QStringLiteral("N");

bool Uguale(const QString& testo, const char16_t* valore)
{
    return testo.compare(QStringView(valore), Qt::CaseInsensitive) == 0;
}

bool DataVuota(const QString& testo)
{
    return UtilComuni::Vuoto(testo, TipoData);
}

QDate Data(const QString& testo)
{
    return UtilComuni::ConvData(testo);
}

// Bundles the causal data so that the invoice path and the credit-note fallback apply the same
// exclusions. The texts exclude with "S", revCharge also with "M", and splitPayment with any value
// other than 0.
struct Causale {
    QString intraCee, revCharge, importNoCee, importAutRsm, fattDett, regimeMargine;
    int splitPayment;
};

// An invoice: cash basis when no causal flag excludes it and the reference
// date lies in the cash-basis period.
QString RegolaFattura(const Causale& causale, const QDate& riferimento, const QString& da, const QString& a)
{
    // Without a start there is no period at all, whereas an empty end only leaves it open.
    if (DataVuota(da)) return No;
    for (const QString* flag : {&causale.intraCee, &causale.revCharge, &causale.importNoCee, &causale.importAutRsm,
                                &causale.fattDett, &causale.regimeMargine}) {
        if (Uguale(*flag, u"S")) return No;
    }
    if (Uguale(causale.revCharge, u"M") || causale.splitPayment != 0) return No;
    // Both limits belong to the period here, unlike in the credit-note test: an invoice dated on
    // the last day still gives "S". The empty-end test comes first, so an empty text is not
    // converted to a date.
    return riferimento >= Data(da) && (DataVuota(a) || riferimento <= Data(a)) ? Si : No;
}

// The day a year after the credited invoice (29 February: 1 March).
QDate Anniversario(const QDate& dataDocumento)
{
    // 29/02/2020 would become 29/02/2021, which is invalid, hence 01/03/2021. An invalid document
    // date has year 0 and ends up at 1 March of year 1, so the note then counts as more than a
    // year old.
    const QDate stessoGiorno(dataDocumento.year() + 1, dataDocumento.month(), dataDocumento.day());
    return stessoGiorno.isValid() ? stessoGiorno : QDate(dataDocumento.year() + 1, 3, 1);
}

// The flag of the journal entry of the credited invoice, when it has one.
std::optional<QString> FlagFatturaStornata(const ContestoAzienda& contesto, const QString& contoCliente,
                                           const QString& preDoc, const QString& numDoc, const QDate& dataDoc)
{
    QString gruppo, mastro, conto;
    SeparaConto(contoCliente, gruppo, mastro, conto);
    // The document number alone could match another customer's entry, so the join also requires
    // the customer's account, in its three parts, on row 1 of the registration.
    const QString sql =
        QStringLiteral("Select MovPnTes.IvaPerCassa") + QStringLiteral(" from MovPnTes inner Join MovPnDett")
        + QStringLiteral(" on MovPnTes.Anno = MovPnDett.Anno")
        + QStringLiteral(" and MovPnTes.NumReg = MovPnDett.NumReg") + QStringLiteral(" Where MovPnTes.PreDoc = ")
        + contesto.Lit(preDoc, TipoTesto) + QStringLiteral(" And MovPnTes.NumDoc = ") + contesto.Lit(numDoc, TipoTesto)
        + QStringLiteral(" And MovPnTes.DataDoc = ") + contesto.Lit(dataDoc, TipoData)
        + QStringLiteral(" And MovPnDett.GruppoPartita = ") + contesto.Lit(gruppo, TipoTesto)
        + QStringLiteral(" And MovPnDett.MastroPartita = ") + contesto.Lit(mastro, TipoTesto)
        + QStringLiteral(" And MovPnDett.ContoPartita = ") + contesto.Lit(conto, TipoTesto)
        + QStringLiteral(" And MovPnDett.RigReg = 1");
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    std::optional<QString> flag;
    // No row leaves the optional empty, which sends the caller to the invoice rule; a row with an
    // empty flag still counts as found. Only the first row is read.
    if (!recDat.NoRecords(rs)) flag = recDat.Value(rs, QStringLiteral("MovPnTes.IvaPerCassa")).toString();
    recDat.Close(rs);
    return flag;
}

}  // namespace

QString IvaPerCassa(const ContestoAzienda& contesto, const QString& ivaCassaDisabil, const QString& partitaIva,
                    const QString& intraCee, const QString& revCharge, const QString& importNoCee,
                    const QString& importAutRsm, const QString& fattDett, const QString& regimeMargine,
                    const QDate& dataRiferimento, const QString& ivaPerCassaDa, const QString& ivaPerCassaA,
                    int notaVariazione, int splitPayment, const QString& contoCliente, const QString& preDocOrig,
                    const QString& numDocOrig, const QDate& dataDocOrig, const QString& dataProcConcDa,
                    const QString& dataProcConcA)
{
    try {
        if (Uguale(ivaCassaDisabil, u"S") || UtilComuni::Vuoto(partitaIva, TipoTesto)) return No;
        const Causale causale{intraCee, revCharge, importNoCee, importAutRsm, fattDett, regimeMargine, splitPayment};
        if (notaVariazione == 0) return RegolaFattura(causale, dataRiferimento, ivaPerCassaDa, ivaPerCassaA);

        // A credit note: both limits of the period count as outside it.
        if (!DataVuota(ivaPerCassaDa) && !DataVuota(ivaPerCassaA)
            && (dataRiferimento <= Data(ivaPerCassaDa) || dataRiferimento >= Data(ivaPerCassaA))) {
            return No;
        }
        // A year after the credited invoice, only within the customer's insolvency
        // proceedings; a proceeding without an end is still open.
        const QDate anniversario = Anniversario(dataDocOrig);
        // The anniversary itself already counts as a year later. For an invoice of 10/03/2020 and
        // a note of 15/04/2021 the anniversary is 10/03/2021: proceedings begun on 01/02/2021
        // pass, those begun on 01/04/2021 give "N".
        if (anniversario <= dataRiferimento) {
            if (DataVuota(dataProcConcDa) || Data(dataProcConcDa) > anniversario) return No;
            if (!DataVuota(dataProcConcA) && Data(dataProcConcA) < dataRiferimento) return No;
        }
        // The stored text is returned as it is, without being reduced to "S" or "N".
        if (const auto flag = FlagFatturaStornata(contesto, contoCliente, preDocOrig, numDocOrig, dataDocOrig))
            return *flag;
        // With an empty end the period test above was skipped, so the inclusive start applies and
        // a note dated on the first day can give "S".
        return RegolaFattura(causale, dataRiferimento, ivaPerCassaDa, ivaPerCassaA);
    } catch (const ErroreRuntime& errore) {
        // This also covers errors raised by the query, so a failed read gives "N" and not the
        // invoice rule.
        MsgErrfrm(errore);
        return No;
    }
}
