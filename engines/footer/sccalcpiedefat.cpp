/*
 * Runs the footer calculation of one document and holds the small helpers its steps share.
 * CalcPiedeFat clears the results, creates the RecDat through which Valore and Importo read, lets
 * EseguiPassi run the steps and drops the RecDat again. The steps hand data on through members
 * rather than arguments: ogIve gathers the amounts by VAT code, mLavoro the working values,
 * msPasso the name of the running step. An ErroreRuntime raised by a step becomes a line of
 * osErrori, so callers test oiNumErrori before they use the totals.
 */
#include "engines/footer/sccalcpiedefat.h"

#include "engines/footer/paginapiede.h"
#include "frame/arith/confronta_importi.h"
#include "frame/core/famigliadocumento.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

scCalcPiedeFat::scCalcPiedeFat(const ContestoAzienda& contesto) : m_contesto(contesto), mdTotMerceSco(1, 0.0) {}

scCalcPiedeFat::~scCalcPiedeFat() = default;

void scCalcPiedeFat::CalcPiedeFat(int16_t piAnno, int32_t plNumRif, bool pbCalcRitAcc, double pdPercRitAcc,
                                  const std::optional<QVariant>& pvAddBolli)
{
    mLavoro = Lavoro();
    // Records whether the argument was given at all: one that holds a null QVariant still counts
    // as given.
    mLavoro.mbAddBolliMancante = !pvAddBolli.has_value();
    try {
        AzzeraVarPiede();
        miAnno = piAnno;
        mlNumRif = plNumRif;
        mgRsPiede = std::make_unique<RecDat>();
        EseguiPassi(pbCalcRitAcc, pdPercRitAcc, pvAddBolli);
    } catch (const ErroreRuntime& errore) {
        AccodaErrPiede(errore.numero(), errore.descrizione());
    }
    // Cleared only after the catch, because AccodaErrPiede writes the step name into the error
    // line.
    msPasso.clear();
    mgRsPiede.reset();
}

// The steps in order; a missing header, a document without lines or pooled
// expenses with nowhere to go end the calculation early.
void scCalcPiedeFat::EseguiPassi(bool pbCalcRitAcc, double pdPercRitAcc, const std::optional<QVariant>& pvAddBolli)
{
    if (!LetturaTestata()) return;
    LetturaBolli();
    if (!LetturaDettagli(pbCalcRitAcc)) return;
    LetturaSpese(pbCalcRitAcc);
    if (!RipartizioneIvaSpese()) return;
    // CalcRitAcc, called by this step, runs CalcPiedeFat with pbCalcRitAcc true; without the test
    // that second calculation could start a further one from here.
    if (!pbCalcRitAcc && !RitenutaCassaPrev(pdPercRitAcc)) return;
    CalcoloTotali();
    if (!pbCalcRitAcc && mLavoro.mbBolli) CalcoloBolli(pvAddBolli);
    ParteFinale();
}

QString scCalcPiedeFat::Apri(const QString& sql, int tipo)
{
    if (!m_contesto.db)
        throw ErroreRuntime(3420, QStringLiteral("Il database dell'azienda non è aperto"),
                            QStringLiteral("CalcPiedeFat"));
    return mgRsPiede->Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, tipo);
}

QVariant scCalcPiedeFat::Valore(const QString& psRs, const QString& psColonna) const
{
    return mgRsPiede->Value(psRs, psColonna);
}

Currency scCalcPiedeFat::Importo(const QString& psRs, const QString& psColonna) const
{
    return Currency::fromVariant(mgRsPiede->Value(psRs, psColonna));
}

Currency scCalcPiedeFat::Arrotonda(Currency valore) const
{
    // The number of decimals is passed negated: with miNumDec 2 the place is -2 and the value is
    // rounded to hundredths. While miNumDec is still 0, as after the reset of mLavoro, whole units
    // result.
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -mLavoro.miNumDec);
}

void scCalcPiedeFat::AzzeraVarPiede()
{
    ogIve.Clear();
    odTotMerce = odTotEsente = odTotEsenteAppBol = odTotSpese = odTotFattura = odTotIva = Currency();
    odTotBolli = odAbbuono = odAcconto = odTotOmaggi = odTotOmaggiNoIva = Currency();
    obFattEsente = false;
    mErrori.Azzera();
    osErrori.clear();
    oiNumErrori = 0;
    odTotPagare = odTotImponibile = odTotImpOmaggi = odTotImpRitAcc = odTotImpRitAccEff = odRitAcc = Currency();
    osGruppoBol.clear();
    osMastroBol.clear();
    osContoBol.clear();
    obApplScontoPag = false;
    odScontoPag = Currency();
    osScontoPag.clear();
    obOmaSIvaPres = false;
    obOmaTotPres = false;
    oiNumSconti = 0;
    // Element 0 stays, so that a discount level is also its index.
    mdTotMerceSco.assign(1, 0.0);
    ogSpese.Svuota();
    ogSpesePerc.Svuota();
}

void scCalcPiedeFat::AccodaErrPiede(long plNumero, const QString& psDescrizione)
{
    // An error in the expense step carries the text " CalcPiedeFat (Ripartizione IVA spese) ".
    // osErrori and oiNumErrori are copies of mErrori, renewed here.
    mErrori.Accoda(plNumero, psDescrizione, QStringLiteral(" CalcPiedeFat (") + msPasso + QStringLiteral(") "));
    osErrori = mErrori.Testo();
    oiNumErrori = static_cast<int16_t>(mErrori.Numero());
}

void scCalcPiedeFat::ImpostaTabelle(const FamigliaDocumento& famiglia)
{
    osTabTesta = famiglia.Testata;
    osTabDett = famiglia.Dettagli;
    osTabLiv = famiglia.Livelli;
    osTabSpese = famiglia.Spese;
}

double scCalcPiedeFat::odSpeseScad(int16_t piNumScad) const
{
    if (!mdSpeseScad || piNumScad < 1 || piNumScad > static_cast<int>(mdSpeseScad->size()))
        throw ErroreRuntime(9, QStringLiteral("Indice non compreso nell'intervallo: rata %1").arg(piNumScad),
                            QStringLiteral("odSpeseScad"));
    return (*mdSpeseScad)[static_cast<size_t>(piNumScad - 1)];
}

void scCalcPiedeFat::odSpeseScad(int16_t piNumScad, double mdSpesaScad)
{
    // The setter replaces an existing charge and does not lengthen the list: with three charges, 3
    // writes index 2 and 4 raises the error.
    if (!mdSpeseScad || piNumScad < 1 || piNumScad > static_cast<int>(mdSpeseScad->size()))
        throw ErroreRuntime(9, QStringLiteral("Indice non compreso nell'intervallo: rata %1").arg(piNumScad),
                            QStringLiteral("odSpeseScad"));
    (*mdSpeseScad)[static_cast<size_t>(piNumScad - 1)] = mdSpesaScad;
}

int16_t scCalcPiedeFat::oiSpeseScadNum() const
{
    if (!mdSpeseScad || mdSpeseScad->empty()) return 0;
    // Only a lone element is tested, so two charges of 0 count as two.
    if (mdSpeseScad->size() == 1 && ConfrontaImporti(mdSpeseScad->front(), 0.0, -8) == 0) return 0;
    return static_cast<int16_t>(mdSpeseScad->size());
}

QVariant scCalcPiedeFat::odTotMerceSco(int16_t piIndSco) const
{
    // oiNumSconti is public and separate from the vector, hence both bounds: level 2 needs a count
    // of at least 2 and three elements.
    if (piIndSco >= 1 && piIndSco <= oiNumSconti && piIndSco < static_cast<int>(mdTotMerceSco.size()))
        return mdTotMerceSco[static_cast<size_t>(piIndSco)];
    return 0;
}
