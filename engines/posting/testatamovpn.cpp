// The header of an invoice's main transit registration: references, VAT
// period (moved on for road hauliers), cash-basis flag and CIG/CUP.

#include "engines/ledger/updatenokeydoppia.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/iva_per_cassa.h"
#include "frame/arith/iva_riep.h"
#include "frame/config/configurazione.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

// A date value as "dd/mm/yyyy"; no value gives an empty text.
QString TestoData(const QVariant& valore)
{
    if (UtilComuni::Vuoto(valore, TipoData)) return QString();
    return UtilComuni::ConvData(valore).toString(QStringLiteral("dd/MM/yyyy"));
}

// Carries the period the header will get, with what was read on the way to it. The three texts
// keep their empty defaults until letto is true.
struct PeriodoIva {
    int periodo = 0;
    int anno = 0;
    bool letto = false;  // the VAT register and its summary row were read
    QString tipoLiq, ivaPerCassaDa, ivaPerCassaA;
};

}  // namespace

// Settles the VAT period before the cash-basis flag, because the flag is judged on a date built
// from that period. The result also stays in m.ivaPerCassa for the caller. The causal's flags
// (m_intraCee, m_revCharge and the others) are taken as LeggiCausale left them, so it must have
// been called for this causal first, and the transit recordset m_rsTes must be open.
void scContabFat::ScriviTestata(Impianto& m, const QString& psCausale, const QString& psInValuta,
                                const QString& psMoneta, double pdCambio, const QString& psNotaVar, bool pbSplitPaym)
{
    const QString modoCassa = Parametro(u"CoGe.IvaCassaAttiva");
    const bool trasportatore = Uguale(m.trasportatori, u"S");

    // VAT period.
    PeriodoIva p;
    p.periodo = UtilComuni::ConvIntero(Campo(QStringLiteral("FatTest.PeriodoIva")));
    p.anno = UtilComuni::ConvIntero(Campo(QStringLiteral("FatTest.AnnoIva")));
    // A period already set on the invoice is kept; only 0 lets the haulier rule work one out.
    const bool spostaPeriodo = trasportatore && p.periodo == 0;
    // The register is queried in two cases only: the haulier rule needs the settlement type of the
    // activity, and mode "A" needs the activity's cash-basis dates.
    if (spostaPeriodo || Uguale(modoCassa, u"A")) {
        RecDat libri;
        const QString rs = libri.Open(
            *m_contesto.db, m_contesto.connessione, QString(),
            QStringLiteral("select LibriIva.* ") + QStringLiteral(" from LibriIva") + QStringLiteral(" where")
                + QStringLiteral(" Anno = ") + m_contesto.Lit(m.dataReg.year(), TipoIntero)
                + QStringLiteral(" and TipoReg = ") + m_contesto.Lit(QStringLiteral("V"), TipoTesto)
                + QStringLiteral(" and Pref = ") + m_contesto.Lit(Testo(QStringLiteral("PreDoc")), TipoTesto),
            false, RsSolaLettura);
        // A register missing for the prefix reads as an empty activity: the monthly defaults below.
        const QString attivita =
            libri.NoRecords(rs) ? QString() : libri.Value(rs, QStringLiteral("Attivita")).toString();
        libri.Close(rs);
        // The list goes in holding column names and, when the call succeeds, holds their values in
        // the same order, hence the reading by position below.
        QVariant campi =
            QVariantList{QStringLiteral("TipoLiq"), QStringLiteral("IvaPerCassaDa"), QStringLiteral("IvaPerCassaA")};
        if (LeggiIvaRiep(m_contesto, campi, m.dataReg.year(), attivita, 0).toBool()) {
            const QVariantList v = campi.toList();
            p.tipoLiq = v[0].toString();
            p.ivaPerCassaDa = TestoData(v[1]);
            p.ivaPerCassaA = TestoData(v[2]);
        } else {
            // Without a summary row the activity counts as monthly, and its cash-basis range
            // starts and ends on the same day of the year 100, far before any real registration.
            p.tipoLiq = QStringLiteral("M");
            p.ivaPerCassaDa = QStringLiteral("01/01/100");
            p.ivaPerCassaA = QStringLiteral("01/01/100");
        }
        p.letto = true;
    }
    if (spostaPeriodo) {
        const int mese = m.dataReg.month();
        // Monthly settlement moves to the next month; any other type moves to the month after the
        // quarter's end. May gives 6 if monthly, otherwise (4 / 3 + 1) * 3 + 1 = 7. December gives
        // 13 both ways, which the wrap below turns into period 1 of the following year.
        p.periodo = Uguale(p.tipoLiq, u"M") ? mese + 1 : ((mese - 1) / 3 + 1) * 3 + 1;
        p.anno = m.dataReg.year();
        if (p.periodo > 12) {
            p.periodo -= 12;
            ++p.anno;
        }
    }

    // CIG and CUP.
    QVariant cig = CampoNull(QStringLiteral("FatTest.CIG"));
    QVariant cup = CampoNull(QStringLiteral("FatTest.CUP"));
    // Each code is replaced on its own, and only by a filled one: an e-invoice header with just
    // the CIG leaves the invoice's CUP, Null included, as it was.
    if (Uguale(m_cigCupDaFe, u"S")) {
        if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCIG"))))
            cig = Campo(QStringLiteral("FatTestFe.FEOrdAcqCIG"));
        if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCUP"))))
            cup = Campo(QStringLiteral("FatTestFe.FEOrdAcqCUP"));
    }

    // Cash-basis flag.
    if (Uguale(Testo(QStringLiteral("FatTest.IvaSosp")), u"S") || Uguale(modoCassa, u"N")) {
        m.ivaPerCassa = QStringLiteral("N");
    } else {
        QString da, a;
        // Mode "S" uses the company-wide range. Otherwise the activity's range applies if the
        // register was read above, which also happens for a haulier's moved period. Failing both,
        // the two dates stay empty.
        if (Uguale(modoCassa, u"S")) {
            da = Parametro(u"CoGe.IvaPerCassaDa");
            a = Parametro(u"CoGe.IvaPerCassaA");
        } else if (p.letto) {
            da = p.ivaPerCassaDa;
            a = p.ivaPerCassaA;
        }
        // The rule is tested on the first day of the VAT period, the moved one for a haulier:
        // period 7 of 2024 gives 1 July 2024. If period or year is 0 the registration date stands
        // in, since no valid date could be built.
        const QDate riferimento = p.periodo != 0 && p.anno != 0 ? QDate(p.anno, p.periodo, 1) : m.dataReg;
        const bool nota = Uguale(psNotaVar, u"S");
        // The customer's account, the original document and the two DataProcConc dates are passed
        // only when psNotaVar is "S"; otherwise they go in empty. The two yes/no arguments are
        // given as -1 and 0.
        m.ivaPerCassa =
            IvaPerCassa(m_contesto, Testo(QStringLiteral("PianoConti.IvaCassaDisabil")),
                        Testo(QStringLiteral("PianoConti.PartIva")), m_intraCee, m_revCharge, m_importNoCee,
                        m_importAutRsm, m_fattDett, m_regimeMargine, riferimento, da, a, nota ? -1 : 0,
                        pbSplitPaym ? -1 : 0, nota ? m.gruppoCli + u'-' + m.mastroCli + u'-' + m.contoCli : QString(),
                        nota ? Testo(QStringLiteral("FatTest.PreDocOrig")) : QString(),
                        nota ? Testo(QStringLiteral("FatTest.NumDocOrig")) : QString(),
                        nota ? UtilComuni::ConvData(Campo(QStringLiteral("FatTest.DataDocOrig"))) : QDate(),
                        nota ? TestoData(Campo(QStringLiteral("PianoConti.DataProcConcDa"))) : QString(),
                        nota ? TestoData(Campo(QStringLiteral("PianoConti.DataProcConcA"))) : QString());
    }

    const auto scrivi = [this](const char16_t* colonna, const QVariant& valore) {
        m_gestRs.SetValue(m_rsTes, QString::fromUtf16(colonna), valore);
    };
    // Goes through CampoNull, so a column that is Null on the invoice stays Null in the
    // registration instead of turning into an empty text.
    const auto copia = [&](const char16_t* colonna, const QString& campo) { scrivi(colonna, CampoNull(campo)); };
    m_gestRs.AddNew(m_rsTes);
    scrivi(u"Anno", m.anno);
    scrivi(u"NumReg", static_cast<qlonglong>(m.numReg));
    scrivi(u"DataReg", m.dataReg);
    scrivi(u"Causale", psCausale);
    scrivi(u"InValuta", psInValuta);
    // DescrAgg is not set at all unless the setting is "S"; the customer's reference is then cut
    // to 30 characters.
    if (Uguale(
            LeggiParametro(m_contesto.menu, QStringLiteral("Fatture"), QStringLiteral("DescAgg"), QStringLiteral("N"))
                .toString(),
            u"S"))
        scrivi(u"DescrAgg", Testo(QStringLiteral("FatTest.RifCli")).left(30));
    copia(u"Pagamento", QStringLiteral("FatTest.Pagamento"));
    scrivi(u"PreDoc", m.documento.pre);
    scrivi(u"NumDoc", m.documento.num);
    scrivi(u"DataDoc", m.documento.data);
    scrivi(u"PreProt", m.protocollo.pre);
    scrivi(u"NumProt", static_cast<qlonglong>(m.protocollo.numero));
    scrivi(u"DataProt", m.protocollo.data);
    copia(u"PreDocOrig", QStringLiteral("FatTest.PreDocOrig"));
    copia(u"NumDocOrig", QStringLiteral("FatTest.NumDocOrig"));
    copia(u"DataDocOrig", QStringLiteral("FatTest.DataDocOrig"));
    scrivi(u"Moneta", psMoneta);
    scrivi(u"Cambio", pdCambio);
    // For a haulier these are the moved period and year; the invoice row itself is not changed
    // here.
    scrivi(u"PeriodoIva", p.periodo);
    scrivi(u"AnnoIva", p.anno);
    scrivi(u"AnnoFat", m.annoFat);
    scrivi(u"NumRifFat", m.numRifFat);
    copia(u"RagRB", QStringLiteral("FatTest.RagRB"));
    copia(u"Banca", QStringLiteral("FatTest.Banca"));
    copia(u"RifAnniPrec", QStringLiteral("FatTest.RifAnniPrec"));
    scrivi(u"BlackList", m.blackList);
    copia(u"Contratto", QStringLiteral("FatTest.Contratto"));
    scrivi(u"CIG", cig);
    scrivi(u"CUP", cup);
    // CercaTracce tells the main registration from the invoice's others by this column not being
    // Null, so it has to be written here even when the flag is "N".
    scrivi(u"IvaPerCassa", m.ivaPerCassa);
    UpdateNoKeyDoppia(m_gestRs, m_rsTes, QStringLiteral("NumReg"), m.numReg);
}
