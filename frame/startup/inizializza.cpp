/*
 * Fills the program's globals from three sources: the menu parameters, the personal settings under
 * "Tutti" and the suite INI. InizializzaProgramma runs the whole sequence, and the small helpers
 * above it differ in how they treat a missing value. The menu client must be set and gsNomeDBAzie
 * known beforehand, because the first lines read the one and the ODBC connection uses the other.
 * Later steps use globals set by earlier ones, so the order matters.
 */
#include "frame/startup/inizializza.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "frame/config/configurazione.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/core/globali.h"
#include "frame/db/connessioneodbc.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "frame/startup/parametriavvio.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

QVariant ParametroMenu(const QString& chiave)
{
    return ggMenuClient->LeggiPar(chiave, QString());
}

// The default also replaces a parameter that exists but counts as empty for UtilComuni::Vuoto.
QString TestoOPredefinito(const QString& chiave, const QString& predefinito)
{
    const QVariant v = ParametroMenu(chiave);
    return UtilComuni::Vuoto(v) ? predefinito : v.toString();
}

// Here the default goes into the read itself, unlike TestoOPredefinito, which tests the value
// afterwards.
QString Personale(const QString& chiave, const QString& predefinito)
{
    return LeggiParametro(QStringLiteral("Tutti"), chiave, QVariant(predefinito)).toString();
}

// Testing for empty before converting keeps a stored 0 as a real colour instead of replacing it
// with the default.
long Colore(const QString& chiave, long predefinito)
{
    const QVariant v = ParametroMenu(chiave);
    return UtilComuni::Vuoto(v) ? predefinito : UtilComuni::ConvNumero(v);
}

}  // namespace

void ImpostaTabelleDdt()
{
    // The start-up leaves the lot tables as they are.
    FamigliaDocumento ddt = FamigliaDocumento::Ddt();
    // The lot names now in the globals are copied into the set before it becomes current, so
    // making it current does not replace them with the set's own.
    ddt.Rintraccia = gsTabRintraccia;
    ddt.RintracciaApp = gsTabRintracciaApp;
    ddt.RendiCorrente();
}

void CaricaParametriDitta()
{
    gtDataLavoro = ggMenuClient->DataLavoro();
    gsDescAzie = ParametroMenu(QStringLiteral("DescAzie")).toString();
    giNumDecQtaIni = UtilComuni::ConvIntero(ParametroMenu(QStringLiteral("Mag.NumDecQta")));

    gsMonetaDitta = TestoOPredefinito(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    gsCodLira = TestoOPredefinito(QStringLiteral("Ditta.CodLira"), QStringLiteral("L."));
    gsCodEuro = TestoOPredefinito(QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro"));
    gsOperCambio = TestoOPredefinito(QStringLiteral("Ditta.OperCambio"), QStringLiteral("/"));
    gsCambioLiraEuro = TestoOPredefinito(QStringLiteral("Ditta.CambioLiraEuro"), QStringLiteral("1936,27"));

    // The start-up reads the company the program's globals were just set to.
    const ContestoAzienda azienda = ContestoAzienda::Corrente();
    // Both currency codes must be loaded by now, since they are the keys of these two reads. The
    // four decimal counts obtained here feed the company's own counts below.
    LeggiMoneta(azienda, gsCodLira, &giDecPrezziLire, &giDecImportiLire);
    LeggiMoneta(azienda, gsCodEuro, &giDecPrezziEuro, &giDecImportiEuro);
    // Only the code in gsCodLira selects the lire decimals, and any other currency takes the euro
    // ones. With the defaults, "Euro" against "L." does not match, so the company gets the euro
    // counts.
    const bool ditta_in_lire = gsMonetaDitta.compare(gsCodLira, Qt::CaseInsensitive) == 0;
    giDecImportiDitta = ditta_in_lire ? giDecImportiLire : giDecImportiEuro;
    giDecPrezziDitta = ditta_in_lire ? giDecPrezziLire : giDecPrezziEuro;
    giNumDecQta = UtilComuni::ConvIntero(ParametroMenu(QStringLiteral("Mag.NumDecQta")));

    glColErrore = 255;
    glColSfondo = 0x80000005;
    glColBackGotFocus = Colore(QStringLiteral("ColBackGotFocus"), 0xFFFF80);
    glColBackLostFocus = Colore(QStringLiteral("ColBacklostFocus"), 0x80000005);
    // Read as text and cut to its leading number, so a setting without leading digits gives 0, the
    // same as the default.
    glColBackForm = NumeroIniziale(Personale(QStringLiteral("ColBackForm"), QStringLiteral("0")));

    gsStatoFinestra = StatoFinestra(Personale(QStringLiteral("Massimizzato"), QString()), ggMenuClient->IdPostazione());

    gsArrotIvaEuro = Personale(QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
    gsTastierinoVirgola = Personale(QStringLiteral("TastierinoVirgola"), QString());
    gsDecodHelpAbil = Personale(QStringLiteral("DecodHelpAbil"), QStringLiteral("N"));
    // Only "S" or "s" switches this on; an empty or different text leaves it off.
    gbDecodHelpPersKey = Personale(QStringLiteral("DecodHelpPersKey"), QStringLiteral("N"))
                             .compare(QLatin1String("S"), Qt::CaseInsensitive)
                         == 0;
    giDecodHelpStato = 0;

    // ggDbDao owns the connection, so running this again releases the previous one.
    ggDbDao = ApriOdbc(gsNomeDBAzie, ParametroMenu(QStringLiteral("SqlLogin")).toString(),
                       ParametroMenu(QStringLiteral("SqlPwd")).toString());
    LeggiIni(QStringLiteral("Configurazioni"), QStringLiteral("FormatData"), QStringLiteral("dd/mm/yyyy"),
             gsFormatoData);
    gbChiusuraInCorso = false;
}

// The company parameters come first; the DDT table names and the last two settings complete them.
void InizializzaProgramma()
{
    CaricaParametriDitta();
    ImpostaTabelleDdt();
    gsGesArtFor = ParametroMenu(QStringLiteral("Mag.GesArtFor")).toString();
    gbArrUnitIntermedio =
        Personale(QStringLiteral("ArrUnitIntermedio"), QStringLiteral("N")).toUpper() == QLatin1String("S");
}
