/*
 * Loads what the later steps of the footer calculation rely on: company settings, document header
 * and stamp-duty table. LetturaTestata gets the settings through LeggiImpostazioni, then fills
 * mLavoro and the footer's own fields from the header row. LetturaBolli needs the currency found
 * there, and must run before the expense step, whose bill-stamp row replaces some of the same
 * stamp fields. Settings and stamp table are kept in the object after the first read, so
 * calculating further documents does not read them again.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/tabellabolli.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/sconto_cascata.h"
#include "frame/config/configurazione.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// Steps "Lettura testata" and "Lettura bolli": the settings of the
// calculation, the document header and the stamp-duty table.

namespace {

bool ImpostazionePersonale(const ContestoAzienda& contesto, const QString& sezione, const QString& chiave)
{
    return Piede::Uguale(LeggiParametro(contesto.menu, sezione, chiave, QVariant(QString())), QStringLiteral("S"));
}

}  // namespace

// Returns false, with an error queued, when the header is not found; the settings are already in
// place by then, but the header fields are not touched.
bool scCalcPiedeFat::LetturaTestata()
{
    msPasso = QStringLiteral("Lettura testata");
    LeggiImpostazioni();
    mbGesTaglie = mImpostazioni->gesTaglie;
    mLavoro.msContoVenDef = mImpostazioni->contoVenDef;
    mLavoro.mbGestVuotiCauz = mImpostazioni->gestVuotiCauz;
    obCassaPrevNoImpon = mImpostazioni->cassaPrevNoImpon;

    msRsTesta = ApriParte(0);
    if (mgRsPiede->NoRecords(msRsTesta)) {
        AccodaErrPiede(0, QStringLiteral("Non è stata trovata la testata del doc. ") + QString::number(mlNumRif) + u' '
                              + QString::number(miAnno));
        return false;
    }
    const QString t = osTabTesta + u'.';
    mbScoPagSuDett = Piede::Uguale(Valore(msRsTesta, t + QStringLiteral("ScoPagSuDett")), QStringLiteral("S"));
    msRegimeMargine = Valore(msRsTesta, QStringLiteral("FattDocumenti.RegimeMargine")).toString();
    // Reduced to "S" or "N", so an empty or unexpected value counts as prices without VAT.
    mLavoro.msPrezziIvati = Piede::Uguale(Valore(msRsTesta, QStringLiteral("PrezziIvati")), QStringLiteral("S"))
                                ? QStringLiteral("S")
                                : QStringLiteral("N");
    mLavoro.miNumDec = UtilComuni::ConvIntero(Valore(msRsTesta, QStringLiteral("Monete.NumDec")), true);
    mLavoro.msMoneta = Valore(msRsTesta, t + QStringLiteral("Moneta")).toString();
    mLavoro.msTipoEffetto = Valore(msRsTesta, QStringLiteral("PagTipi.TipoEffetto")).toString();
    odAbbuono = Importo(msRsTesta, t + QStringLiteral("Abbuono"));
    odAcconto = Importo(msRsTesta, t + QStringLiteral("Acconto"));
    osScontoPag = Valore(msRsTesta, t + QStringLiteral("ScontoPag")).toString().trimmed();
    // A cascade is stored as one equivalent percentage: "10+5" gives 14.5, since 100 becomes 90
    // and then 85.50. osScontoPag keeps the text as entered.
    if (!osScontoPag.isEmpty()) {
        bool errore = false;
        odScontoPag = Currency::fromDouble(CalcScontoCascata(osScontoPag, errore, 0, 6));
    }
    return true;
}

// Stamp duty stays off, and the other stamp fields untouched, when the currency is neither lira
// nor euro or when the table is not present.
void scCalcPiedeFat::LetturaBolli()
{
    msPasso = QStringLiteral("Lettura bolli");
    mLavoro.mbBolli = false;
    const bool lire = Piede::Uguale(mLavoro.msMoneta, gsCodLira);
    if (!lire && !Piede::Uguale(mLavoro.msMoneta, gsCodEuro)) return;
    const TabellaBolli& tabella = TabellaDeiBolli();
    if (!tabella.presente) return;
    mLavoro.mbBolli = true;
    mLavoro.msIvaBollo = tabella.codEseBollo;
    osGruppoBol = tabella.gruppo;
    osMastroBol = tabella.mastro;
    osContoBol = tabella.conto;
    mLavoro.msContoBollo = osGruppoBol + osMastroBol + osContoBol;
    mLavoro.mdPercBolloTratte = tabella.percBolloTratte;
    // The table holds one set of amounts per currency; the bill percentage above is common to
    // both.
    const ImportiBollo& importi = lire ? tabella.lire : tabella.euro;
    mLavoro.mdMaxNoBollo = importi.maxNoBollo;
    mLavoro.mdBolloEsente = importi.bolloEsente;
    mLavoro.mdArrotondBollo = importi.arrotond;
    mLavoro.mdScaglioneRB = importi.scaglione;
    mLavoro.mdBolloRB = importi.bollo;
}

void scCalcPiedeFat::LeggiImpostazioni()
{
    if (mImpostazioni) return;
    Impostazioni lette;
    const auto ditta = [this](const char* chiave) { return Piede::ParametroDitta(m_contesto, QLatin1String(chiave)); };
    lette.gesTaglie = Piede::Uguale(ditta("Mag.GesTaglie"), QStringLiteral("S"));
    lette.contoVenDef = ditta("CauCon.GruppoVen") + ditta("CauCon.MastroVen") + ditta("CauCon.ContoVen");
    lette.gestVuotiCauz = ImpostazionePersonale(m_contesto, QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"));
    lette.cassaPrevNoImpon =
        ImpostazionePersonale(m_contesto, QStringLiteral("Tutti"), QStringLiteral("CassaPrevNoImpon"));
    // Assigned after the last read, so an exception on the way leaves mImpostazioni unset and the
    // next call reads everything again.
    mImpostazioni = lette;
}

// The returned reference points into mTabellaBolli, so it must not outlive this object. A table
// read as not present is kept as well and is not looked up again.
const TabellaBolli& scCalcPiedeFat::TabellaDeiBolli()
{
    if (!mTabellaBolli) mTabellaBolli = LeggiTabellaBolli(m_contesto, *mgRsPiede);
    return *mTabellaBolli;
}
