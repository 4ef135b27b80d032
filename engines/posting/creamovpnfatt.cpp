#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/anno_contabile.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "platform/data/scritturarinviata.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <memory>
#include <optional>

namespace {

// Errors this engine raises itself.
constexpr long ErrAnnoContabile = 1001;
constexpr long ErrContoIva = 1002;

// A document number as text with the "#" format: the whole number when it is
// one (no value and 0 give an empty text), otherwise the text as it stands.
QString NumeroTesto(const QVariant& valore)
{
    const QString testo = valore.toString().trimmed();
    bool numero = false;
    const double n = testo.toDouble(&numero);
    if (!numero) return testo;
    const qlonglong intero = qRound64(n);
    return intero == 0 ? QString() : QString::number(intero);
}

// The description on one line: the run joins the error lines of several
// invoices, and a driver's text may hold line breaks of its own.
QString UnaRiga(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    testo.replace(u'\n', u' ');
    testo.replace(u'\r', u' ');
    return testo;
}

}  // namespace

void scContabFat::CreaMovPnFatt(scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, const QString& psCausale,
                                const QString& psInValuta, const QString& psMoneta, double pdCambio,
                                const QString& psMonetaVal, double pdCambioVal, double pdDiffCambi,
                                const QString& psIvaGruppo, const QString& psIvaMastro, const QString& psIvaConto,
                                QString& psErr, int& piNerr, bool& pbMancaCausRitAtt, bool& pbMancaContoRitAtt,
                                const QString& psNotaVar, bool& pbSplitPaym, bool pbTranEsterna, int32_t* plNumRegPrinc)
{
    pbMancaContoRitAtt = false;
    pbMancaCausRitAtt = false;
    std::unique_ptr<Transazione> transazione;
    const bool apreTransito = m_rsTes.isEmpty();  // else the run keeps the transit recordsets open
    m_righeRinviate.clear();
    try {
        Impianto m;
        Imposta(m, pgPiede, psCausale, psIvaGruppo, psNotaVar);
        m.numReg =
            ProssimoNumero(m_contesto, m.anno, QStringLiteral("MovPnTesFatt"), QStringLiteral("NumReg"), false, true);
        if (apreTransito) ApriTransito();
        if (!pbTranEsterna) transazione = std::make_unique<Transazione>(m_contesto);

        ScriviTestata(m, psCausale, psInValuta, psMoneta, pdCambio, psNotaVar, pbSplitPaym);
        if (plNumRegPrinc) *plNumRegPrinc = static_cast<int32_t>(m.numReg);
        ScriviRigheIva(m, pgPiede, pgPiedeVal);
        ScriviRigaCliente(m, pgPiede, pgPiedeVal, pdCambio);
        if (m.dettaglio) {
            ScriviRigaCliCorr(m, pgPiede, pgPiedeVal, pdCambio);
        } else {
            ScriviRigheRicavi(m, pgPiede, pgPiedeVal, pdCambio);
            ScriviRigheIvaConto(m, pgPiede, pgPiedeVal, psIvaGruppo, psIvaMastro, psIvaConto, pbSplitPaym, pdCambio);
            ScriviRigaDiffCambi(m, pdDiffCambi, psInValuta, pdCambio);
        }
        ScriviRegCliente(m, m.omaggi, pgPiede.odTotOmaggi, pgPiedeVal.odTotOmaggi, psMonetaVal, pdCambioVal);
        ScriviRegCliente(m, m.anticipi, pgPiede.odAcconto, pgPiedeVal.odAcconto, psMonetaVal, pdCambioVal);
        ScriviRegCliente(m, m.abbuoni, pgPiede.odAbbuono, pgPiedeVal.odAbbuono, psMonetaVal, pdCambioVal);
        ScriviRitenuta(m, pgPiede, pgPiedeVal, psMonetaVal, pdCambioVal, pbMancaCausRitAtt, pbMancaContoRitAtt);
        ScriviIncasso(m, pgPiede, pgPiedeVal, psMonetaVal, pdCambioVal, pbSplitPaym);
        ScriviCommissioni(m, pgPiede, pgPiedeVal);
        ScriviRigheRinviate();

        if (transazione) transazione->Conferma();
    } catch (const ErroreRuntime& errore) {
        psErr += QStringLiteral("(creaMovpnFatt) Err. n°") + QString::number(UtilComuni::NumeroErrore(errore.numero()))
                 + QStringLiteral(" : ") + UnaRiga(errore.descrizione());
        m_righeRinviate.clear();
        transazione.reset();
        ++piNerr;
    }
    if (apreTransito) ChiudiTransito();
}

void scContabFat::Imposta(Impianto& m, scCalcPiedeFat& pgPiede, const QString& psCausale, const QString& psIvaGruppo,
                          const QString& psNotaVar)
{
    m.dettaglio = Uguale(Testo(QStringLiteral("FatTest.FattAccomp")), u"D");
    const QDate dataDoc = UtilComuni::ConvData(Campo(QStringLiteral("FatTest.DataDoc")));
    if (AnnoContabile(dataDoc, m.anno) != AnnoContabileAperto || m.anno == 0)
        throw ErroreRuntime(ErrAnnoContabile,
                            QStringLiteral("La data della fattura %1 non è in un anno contabile aperto")
                                .arg(dataDoc.toString(QStringLiteral("dd/MM/yyyy"))),
                            QStringLiteral("CreaMovPnFatt"));
    m.gruppoCli = Testo(QStringLiteral("FatTest.GruppoCli"));
    m.mastroCli = Testo(QStringLiteral("FatTest.MastroCli"));
    m.contoCli = Testo(QStringLiteral("FatTest.ContoCli"));
    m.positivo = Uguale(Testo(QStringLiteral("fattdocumenti.segno")), u"+");
    m.fattoreSegno = m.positivo ? 1 : -1;

    m.protocollo.pre = Testo(QStringLiteral("PreDoc"));
    m.protocollo.numero = UtilComuni::ConvNumero(Campo(QStringLiteral("NumDoc")));
    m.protocollo.num = NumeroTesto(Campo(QStringLiteral("NumDoc")));
    m.protocollo.data = UtilComuni::ConvData(Campo(QStringLiteral("DataDoc")));
    m.documento = m.protocollo;
    if (Uguale(psNotaVar, u"S") && m_copiaOrigInDoc
        && !UtilComuni::Vuoto(CampoNull(QStringLiteral("DataDocOrig")), TipoData)
        && !UtilComuni::Vuoto(CampoNull(QStringLiteral("NumDocOrig")))
        && !Testo(QStringLiteral("PreDocOrig")).isEmpty()) {
        m.documento.pre = Testo(QStringLiteral("PreDocOrig"));
        m.documento.num = NumeroTesto(Campo(QStringLiteral("NumDocOrig")));
        m.documento.data = UtilComuni::ConvData(Campo(QStringLiteral("DataDocOrig")));
    }
    m.dataReg = dataDoc;
    m.blackList = CampoNull(QStringLiteral("PianoConti.BlackList"));
    m.annoFat = Campo(QStringLiteral("FatTest.Anno"));
    m.numRifFat = Campo(QStringLiteral("FatTest.NumRif"));

    m.gruppoArr = Parametro(u"CauCon.GruppoArr");
    m.mastroArr = Parametro(u"CauCon.MastroArr");
    m.contoArr = Parametro(u"CauCon.ContoArr");
    const auto leggiCausale = [this](ContoCausale& c) {
        if (c.causale.isEmpty()) return;
        const QVariantList v = CampiDellaCausale(c.causale, {QStringLiteral("InValuta"), QStringLiteral("SegnoPrinc")});
        c.inValuta = v[0].toString();
        c.segnoPrinc = v[1].toString();
    };
    const auto contoCausale = [&](const char16_t* gruppo, const char16_t* mastro, const char16_t* conto,
                                  const char16_t* causale) {
        ContoCausale c{Parametro(gruppo),  Parametro(mastro), Parametro(conto),
                       Parametro(causale), QString(),         QStringLiteral("D")};
        leggiCausale(c);
        return c;
    };
    m.omaggi =
        contoCausale(u"CauCon.GruppoOmaggi", u"CauCon.MastroOmaggi", u"CauCon.ContoOmaggi", u"CauCon.CausOmaggi");
    m.anticipi = contoCausale(u"CauCon.GruppoAnt", u"CauCon.MastroAnt", u"CauCon.ContoAnt", u"CauCon.CausAnticipi");
    m.abbuoni =
        contoCausale(u"CauCon.GruppoAbbPass", u"CauCon.MastroAbbPass", u"CauCon.ContoAbbPass", u"CauCon.CausAnticipi");
    m.incasso = {Testo(QStringLiteral("PagTipi.Gruppo")),
                 Testo(QStringLiteral("PagTipi.Mastro")),
                 Testo(QStringLiteral("PagTipi.Conto")),
                 Testo(QStringLiteral("PagTipi.Causale")),
                 QString(),
                 QStringLiteral("D")};
    if (m.incasso.conto.isEmpty()) {
        m.incasso.gruppo = Parametro(u"CauCon.GruppoCassaCont");
        m.incasso.mastro = Parametro(u"CauCon.MastroCassaCont");
        m.incasso.conto = Parametro(u"CauCon.ContoCassaCont");
    }
    if (m.incasso.causale.isEmpty()) m.incasso.causale = Parametro(u"CauCon.CausIncasso");
    leggiCausale(m.incasso);

    const QVariantList causale =
        CampiDellaCausale(psCausale, {QStringLiteral("Trasportatori"), QStringLiteral("CausRit")});
    m.trasportatori = causale[0].toString();
    m.causRit = causale[1].toString();

    // Without a VAT account the VAT of the invoice would have no row and the
    // registration would not balance: the invoice is refused before anything is written.
    if (!m.dettaglio && !pgPiede.odTotIva.isZero() && psIvaGruppo.isEmpty())
        throw ErroreRuntime(
            ErrContoIva,
            QStringLiteral("Manca il conto IVA vendite della causale %1: indicarlo nella causale o nei "
                           "conti comuni (CauCon.GruppoIvaVen, CauCon.MastroIvaVen, CauCon.ContoIvaVen)")
                .arg(psCausale),
            QStringLiteral("CreaMovPnFatt"));
}

void scContabFat::ApriTransito()
{
    const auto apri = [this](const QString& nome, const QString& tabella) {
        return m_gestRs.Open(*m_contesto.db, m_contesto.connessione, nome,
                             QStringLiteral("Select * from ") + tabella + QStringLiteral(" where 1 = 0"));
    };
    m_rsTes = apri(m_rsTes, QStringLiteral("MovPnTesFatt"));
    m_rsDett = apri(m_rsDett, QStringLiteral("MovPnDettFatt"));
    m_rsIva = apri(m_rsIva, QStringLiteral("MovPnIvaFatt"));
}

// Forgets the entry's three transit recordsets: closing one raises nothing,
// whatever state the entry left it in.
void scContabFat::ChiudiTransito()
{
    for (QString* nome : {&m_rsTes, &m_rsDett, &m_rsIva}) {
        m_gestRs.Close(*nome);
        nome->clear();
    }
}

void scContabFat::AzzeraImportiIva(const QString& psNomeRs)
{
    // An exact zero for the amounts, a plain one for the rate: the same value
    // stored, without converting a floating zero through its decimal text.
    static const QString importi[] = {QStringLiteral("ImpostaIndetr"), QStringLiteral("Imposta"),
                                      QStringLiteral("ImpostaMon"),    QStringLiteral("ImportoMon"),
                                      QStringLiteral("Importo"),       QStringLiteral("ImpostaIndetrMon")};
    m_gestRs.SetValue(psNomeRs, QStringLiteral("Cambio"), 0);
    for (const QString& colonna : importi) m_gestRs.SetValue(psNomeRs, colonna, Importo(Currency()));
}

void scContabFat::NuovaRiga(const Impianto& m, long numReg, long rigReg, const Riferimento& documento)
{
    m_gestRs.AddNew(m_rsDett);
    AzzeraImportiIva(m_rsDett);
    Scrivi(QStringLiteral("Anno"), m.anno);
    Scrivi(QStringLiteral("NumReg"), static_cast<qlonglong>(numReg));
    Scrivi(QStringLiteral("RigReg"), static_cast<qlonglong>(rigReg));
    Scrivi(QStringLiteral("RigLiv"), static_cast<qlonglong>(rigReg));
    Scrivi(QStringLiteral("PreProt"), m.protocollo.pre);
    Scrivi(QStringLiteral("NumProt"), static_cast<qlonglong>(m.protocollo.numero));
    Scrivi(QStringLiteral("DataProt"), m.protocollo.data);
    Scrivi(QStringLiteral("PreDoc"), documento.pre);
    Scrivi(QStringLiteral("NumDoc"), documento.num);
    Scrivi(QStringLiteral("DataDoc"), documento.data);
}

void scContabFat::SalvaRiga()
{
    m_righeRinviate.append(m_gestRs.UpdateRinviato(m_rsDett));
}

void scContabFat::ScriviRigheRinviate()
{
    EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, m_righeRinviate);
    m_righeRinviate.clear();
}

void scContabFat::Scrivi(const QString& colonna, const QVariant& valore)
{
    m_gestRs.SetValue(m_rsDett, colonna, valore);
}

void scContabFat::ImpostaConto(const QString& prefisso, const QString& tipo, const QString& gruppo,
                               const QString& mastro, const QString& conto)
{
    // The columns of the account and of the counter-account, named once:
    // every row of an entry sets both.
    static const QString conti[2][4] = {{QStringLiteral("TipoPartita"), QStringLiteral("GruppoPartita"),
                                         QStringLiteral("MastroPartita"), QStringLiteral("ContoPartita")},
                                        {QStringLiteral("TipoCPartita"), QStringLiteral("GruppoCPartita"),
                                         QStringLiteral("MastroCPartita"), QStringLiteral("ContoCPartita")}};
    const QString* colonne = conti[prefisso.isEmpty() ? 0 : 1];
    Scrivi(colonne[0], tipo);
    Scrivi(colonne[1], gruppo);
    Scrivi(colonne[2], mastro);
    Scrivi(colonne[3], conto);
}

void scContabFat::Importi(const QVariant& importoMon, const QVariant& importo, double cambio)
{
    Scrivi(QStringLiteral("ImportoMon"), importoMon);
    Scrivi(QStringLiteral("Importo"), importo);
    Scrivi(QStringLiteral("Cambio"), cambio);
    Scrivi(QStringLiteral("DataCompDa"), QString());
    Scrivi(QStringLiteral("DataCompA"), QString());
}

long scContabFat::NuovoNumero(const Impianto& m)
{
    return ProssimoNumero(m_contesto, m.anno, QStringLiteral("MovPnTesFatt"), QStringLiteral("NumReg"), false, true);
}

void scContabFat::NuovaTestataSecondaria(const Impianto& m, long numReg, const QString& causale,
                                         const QString& inValuta, const QString& moneta, double cambio,
                                         const QString& descrAgg)
{
    const auto imposta = [this](const QString& colonna, const QVariant& valore) {
        m_gestRs.SetValue(m_rsTes, colonna, valore);
    };
    m_gestRs.AddNew(m_rsTes);
    imposta(QStringLiteral("Anno"), m.anno);
    imposta(QStringLiteral("NumReg"), static_cast<qlonglong>(numReg));
    imposta(QStringLiteral("DataReg"), m.dataReg);
    imposta(QStringLiteral("Causale"), causale);
    imposta(QStringLiteral("InValuta"), inValuta);
    if (!descrAgg.isNull()) imposta(QStringLiteral("DescrAgg"), descrAgg);
    imposta(QStringLiteral("PreDoc"), m.protocollo.pre);
    imposta(QStringLiteral("NumDoc"), m.protocollo.num);
    imposta(QStringLiteral("DataDoc"), m.protocollo.data);
    imposta(QStringLiteral("PreProt"), m.protocollo.pre);
    imposta(QStringLiteral("NumProt"), static_cast<qlonglong>(m.protocollo.numero));
    imposta(QStringLiteral("DataProt"), m.protocollo.data);
    imposta(QStringLiteral("Moneta"), moneta);
    imposta(QStringLiteral("Cambio"), cambio);
    imposta(QStringLiteral("AnnoFat"), m.annoFat);
    imposta(QStringLiteral("NumRifFat"), m.numRifFat);
    m_gestRs.Update(m_rsTes);
}
