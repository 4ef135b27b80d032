// The rows of an invoice's main transit registration: VAT rows, customer
// line, then either the retail-customer row or the revenue rows with the
// split-payment pair, the VAT-account row and the exchange-difference row.

#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/separa_conto.h"
#include "frame/config/configurazione.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <cmath>

namespace {

// Its length is also used to find where the used-goods value starts, so both halves of the code
// are cut by this one constant.
const QString SeparatoreBeneUsato = QStringLiteral("~§");

// The VAT code of a line, without the used-goods value that may follow "~§".
QString CodiceIva(const QString& osIva)
{
    // "22~§150" gives "22"; a code without the separator is returned as it is.
    const qsizetype posizione = osIva.indexOf(SeparatoreBeneUsato, 0, Qt::CaseInsensitive);
    return posizione < 0 ? osIva : osIva.left(posizione);
}

// The four sums of a retail invoice: taxable and VAT, in the accounting
// currency and in the registration's.
struct TotaliDettaglio {
    double impon = 0, impos = 0, imponMon = 0, imposMon = 0;
};

// The lines of the two footers are paired by their index key, not by position, so their order may
// differ but both must have been calculated on the same invoice. An invoice without VAT lines
// gives four zeros.
TotaliDettaglio SommeDettaglio(const scCalcPiedeFat& pgPiede, const scCalcPiedeFat& pgPiedeVal)
{
    TotaliDettaglio t;
    for (scIva& riga : pgPiede.ogIve.ocCollIva) {
        const scIva& valuta = pgPiedeVal.ogIve.ogIva(riga.osIndex());
        t.impon += riga.odImpon.toDouble();
        t.impos += riga.odImpos.toDouble();
        t.imponMon += valuta.odImpon.toDouble();
        t.imposMon += valuta.odImpos.toDouble();
    }
    return t;
}

}  // namespace

// Fills the VAT recordset, which is separate from the one the other rows go through. Here a credit
// note is shown by negative amounts, while the ledger rows keep the amount as it is and swap debit
// and credit.
void scContabFat::ScriviRigheIva(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal)
{
    const auto scrivi = [this](const char16_t* colonna, const QVariant& valore) {
        m_gestRs.SetValue(m_rsIva, QString::fromUtf16(colonna), valore);
    };
    // In each pair the amount in the registration's currency comes before the accounting one;
    // swapping them would compile without a warning.
    const auto riga = [&](int rigaIva, const QVariant& imponMon, const QVariant& impon, const QString& iva,
                          const QVariant& imposMon, const QVariant& impos) {
        m_gestRs.AddNew(m_rsIva);
        scrivi(u"Anno", m.anno);
        scrivi(u"NumReg", static_cast<qlonglong>(m.numReg));
        scrivi(u"RigaIva", rigaIva);
        scrivi(u"TipoPartita", QStringLiteral("3"));
        scrivi(u"GruppoPartita", m.gruppoCli);
        scrivi(u"MastroPartita", m.mastroCli);
        scrivi(u"ContoPartita", m.contoCli);
        scrivi(u"ImponibileMon", imponMon);
        scrivi(u"Imponibile", impon);
        scrivi(u"Iva", iva);
        scrivi(u"ImpostaMon", imposMon);
        scrivi(u"Imposta", impos);
        // These columns do not apply to this registration but get an explicit zero, so that they
        // do not depend on what a new record holds by default.
        for (const char16_t* zero :
             {u"ImpVentilazione", u"ImponibileNDMon", u"ImpostaNDMon", u"ImpostaND", u"ImponibileND"})
            scrivi(zero, Importo(Currency()));
        // The result of the deferred update is kept in m_righeRinviate, so the list grows by one
        // entry for each VAT row.
        m_righeRinviate.append(m_gestRs.UpdateRinviato(m_rsIva));
    };
    // A retail invoice gets a single row with the sums of all its VAT lines, under the one code
    // set in the parameters instead of the codes of the lines.
    if (m.dettaglio) {
        const TotaliDettaglio t = SommeDettaglio(pgPiede, pgPiedeVal);
        riga(1, t.imponMon * m.fattoreSegno, t.impon * m.fattoreSegno, Parametro(u"Fat.CodIvaFattDett"),
             t.imposMon * m.fattoreSegno, t.impos * m.fattoreSegno);
        return;
    }
    // A taxable amount of 100 stays 100 on an invoice and becomes -100 on a credit note.
    const auto segno = [&m](Currency valore) { return Importo(m.positivo ? valore : -valore); };
    int rigaIva = 0;
    // VAT rows are numbered from 1 on their own count, apart from m.rigReg, which numbers the
    // ledger rows.
    for (scIva& linea : pgPiede.ogIve.ocCollIva) {
        const scIva& valuta = pgPiedeVal.ogIve.ogIva(linea.osIndex());
        riga(++rigaIva, segno(valuta.odImpon), segno(linea.odImpon), CodiceIva(linea.osIva), segno(valuta.odImpos),
             segno(linea.odImpos));
    }
}

// Must come before the other ledger rows of the main registration: it sets m.rigReg to 1, and each
// later method raises that counter before using it. The row carries the whole invoice total, which
// the rows after it balance.
void scContabFat::ScriviRigaCliente(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio)
{
    m.rigReg = 1;
    NuovaRiga(m, m.numReg, m.rigReg, m.documento);
    ImpostaConto(QString(), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("D") : QStringLiteral("A"));
    Importi(Importo(pgPiedeVal.odTotFattura), Importo(pgPiede.odTotFattura), pdCambio);
    Scrivi(QStringLiteral("BlackList"), m.blackList);
    SalvaRiga();
}

// Stands in for the revenue rows on a retail invoice: one row moves taxable and VAT together to
// the retail customer account, opposite the customer. For 100 plus 22 of VAT it carries 122.
void scContabFat::ScriviRigaCliCorr(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio)
{
    const TotaliDettaglio t = SommeDettaglio(pgPiede, pgPiedeVal);
    NuovaRiga(m, m.numReg, ++m.rigReg, m.documento);
    ImpostaConto(QString(), QStringLiteral("3"), Parametro(u"CauCon.GruppoCliCorr"), Parametro(u"CauCon.MastroCliCorr"),
                 Parametro(u"CauCon.ContoCliCorr"));
    ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("A") : QStringLiteral("D"));
    Importi(t.imponMon + t.imposMon, t.impon + t.impos, pdCambio);
    Scrivi(QStringLiteral("Iva"), Parametro(u"Fat.CodIvaFattDett"));
    // The whole VAT is written a second time as ImpostaIndetr, in both currencies, since this row
    // includes it in its amount.
    Scrivi(QStringLiteral("ImpostaMon"), t.imposMon);
    Scrivi(QStringLiteral("Imposta"), t.impos);
    Scrivi(QStringLiteral("ImpostaIndetrMon"), t.imposMon);
    Scrivi(QStringLiteral("ImpostaIndetr"), t.impos);
    Scrivi(QStringLiteral("Forzatura"), QStringLiteral("S"));
    Scrivi(QStringLiteral("BlackList"), m.blackList);
    SalvaRiga();
}

// Writes one row for each VAT line, revenue account, cost centre and accrual period of the footer,
// on the side opposite the customer's. Amounts are net of VAT; the VAT is noted on the row, while
// its own ledger row comes from ScriviRigheIvaConto.
void scContabFat::ScriviRigheRicavi(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio)
{
    const bool filtroZero =
        Uguale(LeggiParametro(m_contesto.menu, QStringLiteral("Fatture"), QStringLiteral("NonImportoZero"), QString())
                   .toString(),
               u"S");
    // Stays true until a row is written. It lets the final entry pass the zero filter when all the
    // others were dropped.
    bool nessunaRiga = true;
    // Ultimo is asked for only when the collection has elements; with none the pointer stays null
    // and the loop does not run.
    const scIva* ultimaIva = pgPiede.ogIve.ocCollIva.Conta() > 0 ? &pgPiede.ogIve.ocCollIva.Ultimo() : nullptr;
    for (scIva& linea : pgPiede.ogIve.ocCollIva) {
        const scIva& lineaVal = pgPiedeVal.ogIve.ogIva(linea.osIndex());
        const qsizetype sep = linea.osIva.indexOf(SeparatoreBeneUsato, 0, Qt::CaseInsensitive);
        // The last entry is recognised by address at each of the three levels, so the loops must
        // go over references to the stored elements, not copies.
        const bool ultimoConto = &linea == ultimaIva;
        for (scControP& controP : linea.ocCollControPte) {
            const bool ultimoCP = ultimoConto && &controP == &linea.ocCollControPte.Ultimo();
            for (scControPCDCComp& voce : controP.ocCdcCompetenza) {
                const bool ultima = ultimoCP && &voce == &controP.ocCdcCompetenza.Ultimo();
                // The matching amount in currency is found by account index, cost centre and
                // accrual period together; the account alone could have several entries.
                const scControPCDCComp& voceVal =
                    lineaVal.ogCdcComp(controP.osIndex(), voce.osCentroDiCosto, voce.osCompetenza);
                // With the filter on and three entries of zero, the first two are skipped and the
                // third is written, so the registration still has a revenue row. With 50, 0 and 0
                // only the first is written.
                if (filtroZero && ConfrontaImporti(voce.odImpon, Currency(), -8) == 0 && !(ultima && nessunaRiga))
                    continue;
                nessunaRiga = false;
                QString gruppo, mastro, conto;
                SeparaConto(controP.osConto, gruppo, mastro, conto);
                NuovaRiga(m, m.numReg, ++m.rigReg, m.documento);
                ImpostaConto(QString(), QStringLiteral("1"), gruppo, mastro, conto);
                ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
                Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("A") : QStringLiteral("D"));
                Importi(Importo(voceVal.odImpon), Importo(voce.odImpon), pdCambio);
                Scrivi(QStringLiteral("Iva"), CodiceIva(linea.osIva));
                // For "22~§150" the part after the separator, "150", goes to its own column, while
                // the VAT code above it is cut to "22".
                if (sep >= 0) Scrivi(QStringLiteral("BeneUsato"), linea.osIva.mid(sep + SeparatoreBeneUsato.size()));
                Scrivi(QStringLiteral("ImpostaMon"), Importo(voceVal.odImpos));
                Scrivi(QStringLiteral("Imposta"), Importo(voce.odImpos));
                Scrivi(QStringLiteral("Forzatura"), linea.obForzato ? QStringLiteral("S") : QStringLiteral("N"));
                Scrivi(QStringLiteral("CentroDiCosto"), voce.osCentroDiCosto);
                // The accrual text is one letter followed by two dates of ten characters: the
                // letter is the first character, the start date the ten after it, the end date the
                // last ten. Without an accrual the letter is written as empty and no dates are
                // set.
                if (UtilComuni::Vuoto(voce.osCompetenza)) {
                    Scrivi(QStringLiteral("CompGiornMens"), QString());
                } else {
                    Scrivi(QStringLiteral("CompGiornMens"), voce.osCompetenza.left(1));
                    Scrivi(QStringLiteral("DataCompDa"), UtilComuni::ConvData(voce.osCompetenza.mid(1, 10)));
                    Scrivi(QStringLiteral("DataCompA"), UtilComuni::ConvData(voce.osCompetenza.right(10)));
                }
                Scrivi(QStringLiteral("BlackList"), m.blackList);
                SalvaRiga();
            }
        }
    }
}

// Writes the VAT amount on its account, preceded under split payment by a pair of rows that takes
// the VAT off the customer. Without VAT, or without a VAT account group, it writes nothing.
void scContabFat::ScriviRigheIvaConto(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                                      const QString& psIvaGruppo, const QString& psIvaMastro, const QString& psIvaConto,
                                      bool pbSplitPaym, double pdCambio)
{
    if (pgPiede.odTotIva.isZero() || psIvaGruppo.isEmpty()) return;
    const QVariant ivaMon = Importo(pgPiedeVal.odTotIva);
    const QVariant iva = Importo(pgPiede.odTotIva);
    // Prepares a row but does not save it, so that the last one can still receive a further
    // column; each call must be followed by SalvaRiga.
    const auto riga = [&](const QString& tipo, const QString& gruppo, const QString& mastro, const QString& conto,
                          const QString& tipoC, const QString& gruppoC, const QString& mastroC, const QString& contoC,
                          bool dare) {
        NuovaRiga(m, m.numReg, ++m.rigReg, m.documento);
        ImpostaConto(QString(), tipo, gruppo, mastro, conto);
        ImpostaConto(QStringLiteral("C"), tipoC, gruppoC, mastroC, contoC);
        // The parameter dare describes the side on an invoice and a credit note reverses it: true
        // gives "D" on an invoice and "A" on a credit note, false the opposite.
        Scrivi(QStringLiteral("DareAvere"), dare == m.positivo ? QStringLiteral("D") : QStringLiteral("A"));
        Importi(ivaMon, iva, pdCambio);
    };
    const QString uno = QStringLiteral("1"), tre = QStringLiteral("3");
    // On an invoice of 1000 plus 220 of VAT the pair debits the VAT account and credits the
    // customer for 220. The customer's 1220 drops to 1000, and the debit offsets the VAT credited
    // by the last row.
    if (pbSplitPaym) {
        riga(uno, psIvaGruppo, psIvaMastro, psIvaConto, tre, m.gruppoCli, m.mastroCli, m.contoCli, true);
        SalvaRiga();
        riga(tre, m.gruppoCli, m.mastroCli, m.contoCli, uno, psIvaGruppo, psIvaMastro, psIvaConto, false);
        SalvaRiga();
    }
    // Under cash accounting the VAT goes to an account of its own, taken from the parameters,
    // instead of the causal's.
    if (Uguale(m.ivaPerCassa, u"S")) {
        riga(uno, Parametro(u"CauCon.GruppoIvaCassaC"), Parametro(u"CauCon.MastroIvaCassaC"),
             Parametro(u"CauCon.ContoIvaCassaC"), tre, m.gruppoCli, m.mastroCli, m.contoCli, false);
    } else {
        riga(uno, psIvaGruppo, psIvaMastro, psIvaConto, tre, m.gruppoCli, m.mastroCli, m.contoCli, false);
    }
    // Set on this last row only; the rows of the split-payment pair are saved without it.
    Scrivi(QStringLiteral("Forzatura"), QStringLiteral("I"));
    SalvaRiga();
}

// Closes the gap that conversion leaves in the accounting amounts with a row on the rounding
// account held in m.
void scContabFat::ScriviRigaDiffCambi(Impianto& m, double pdDiffCambi, const QString& psInValuta, double pdCambio)
{
    if (pdDiffCambi == 0) return;
    const double assoluto = std::fabs(pdDiffCambi);
    NuovaRiga(m, m.numReg, ++m.rigReg, m.documento);
    ImpostaConto(QString(), QStringLiteral("1"), m.gruppoArr, m.mastroArr, m.contoArr);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    // The sign of the difference picks the side and the amount is written as absolute: on an
    // invoice 0.01 goes to "A" and -0.01 to "D"; on a credit note the sides swap.
    const bool avere = m.positivo ? pdDiffCambi > 0 : pdDiffCambi < 0;
    Scrivi(QStringLiteral("DareAvere"), avere ? QStringLiteral("A") : QStringLiteral("D"));
    // For a causal in currency the difference exists in accounting currency alone, so the currency
    // amount is zero; otherwise both amounts are the same.
    Importi(Uguale(psInValuta, u"S") ? 0.0 : assoluto, assoluto, pdCambio);
    Scrivi(QStringLiteral("BlackList"), m.blackList);
    SalvaRiga();
}
