/*
 * Writes the towns and the start-up parameters of a demo company through the caller's writer, so
 * the rows belong to whatever transaction the caller has open. Parameters are plain key and text
 * pairs; the ones that vary between companies come from the database name and the year, and the
 * others are constants.
 */
#include "tools/demogen/menudemo.h"

#include "tools/demogen/comuni.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Tells a connection text from a file name, since only a file name may be turned into a path
// below.
bool IsOdbc(const QString& nome)
{
    return nome.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
}

}  // namespace

// The year comes as its own argument and opzioni.anno is not read here, so the caller must pass
// the year it really means.
void ScriviMenuDemo(Scrittura& s, const OpzioniDemo& opzioni, int anno)
{
    for (const ComuneDemo& c : ElencoComuni()) {
        s.Inserisci("Comuni",
                    {{"Comune", c.comune}, {"SiglaProv", c.siglaProv}, {"CodErariale", c.codErariale}, {"CAP", c.cap}});
    }
    const QString annoTesto = QString::number(anno);
    // A file name is stored as an absolute path, so the program finds the company whatever
    // directory it starts from: "demo.db" becomes the full path under the current directory of
    // this run. A connection text is stored unchanged, because path handling would spoil it.
    const QString nomeDb = IsOdbc(opzioni.azienda)
                               ? opzioni.azienda
                               : QDir::toNativeSeparators(QFileInfo(opzioni.azienda).absoluteFilePath());
    // Every value is text, whatever it stands for: dates are day/month/year and the lira rate has
    // a decimal comma. The accounting period covers the whole calendar year, so 2024 gives
    // "01/01/2024" to "31/12/2024", with the version and price list dates on its first day. Keys
    // are stored exactly as spelled here, upper and lower case included.
    const std::pair<const char*, QString> parametri[] = {
        {"NomeDBAzie", nomeDb},
        {"ConnectDBAzie", QStringLiteral("")},
        {"DescAzie", QStringLiteral("Cardello Demo S.r.l.")},
        {"IdAzienda", QStringLiteral("01")},
        {"Versione", QStringLiteral("1.0")},
        {"DataVersione", QStringLiteral("01/01/%1").arg(annoTesto)},
        {"VersMenu", QStringLiteral("1,07")},
        {"SqlLogin", QStringLiteral("")},
        {"SqlPwd", QStringLiteral("")},
        {"Ditta.Moneta", QStringLiteral("EUR")},
        {"Ditta.CodLira", QStringLiteral("L.")},
        {"Ditta.CodEuro", QStringLiteral("EUR")},
        {"Ditta.OperCambio", QStringLiteral("/")},
        {"Ditta.CambioLiraEuro", QStringLiteral("1936,27")},
        {"Ditta.RegIvaVen", QStringLiteral("A")},
        {"Ditta.InstDiBa", QStringLiteral("N")},
        {"Mag.NumDecQta", QStringLiteral("2")},
        {"Mag.GesTaglie", QStringLiteral("S")},
        {"Mag.GesArtFor", QStringLiteral("N")},
        {"Mag.AggForArt", QStringLiteral("N")},
        {"Mag.ListinoPrincipale", QStringLiteral("1")},
        {"Mag.QualeDataLis", QStringLiteral("M")},
        {"Mag.DataListino", QStringLiteral("01/01/%1").arg(annoTesto)},
        {"Mag.PercRicListClie", QStringLiteral("0")},
        {"CoGe.AnnoCorr", annoTesto},
        {"CoGe.DataInizCont", QStringLiteral("01/01/%1").arg(annoTesto)},
        {"CoGe.DataFineCont", QStringLiteral("31/12/%1").arg(annoTesto)},
        {"CoGe.ApertoPrec", QStringLiteral("N")},
        {"Coge.Azzera", QStringLiteral("S")},
        {"Coge.AnnoAzzera", QStringLiteral("")},
        {"CoGe.IvaCassaAttiva", QStringLiteral("N")},
        {"TabEseCoge.TipoContabilita", QStringLiteral("G")},
        {"Fat.ContFatt", QStringLiteral("N")},
        {"Fat.FattCreaScad", QStringLiteral("N")},
        {"Fat.DocFatt", QStringLiteral("FV")},
        {"Fat.RagDDT", QStringLiteral("")},
        {"Fat.ScontoQta", QStringLiteral("N")},
        {"Fat.CodIvaFattDett", QStringLiteral("22")},
        {"Fat.Onlus", QStringLiteral("N")},
        {"CauCon.CausFatt", QStringLiteral("FV")},
        {"CauCon.CausNC", QStringLiteral("NC")},
        {"CauCon.CausIncasso", QStringLiteral("IN")},
        {"CauCon.GruppoVen", QStringLiteral("60")},
        {"CauCon.MastroVen", QStringLiteral("01")},
        {"CauCon.ContoVen", QStringLiteral("0001")},
        {"CauCon.GruppoIvaVen", QStringLiteral("25")},
        {"CauCon.MastroIvaVen", QStringLiteral("01")},
        {"CauCon.ContoIvaVen", QStringLiteral("0001")},
        {"CauCon.GruppoArr", QStringLiteral("80")},
        {"CauCon.MastroArr", QStringLiteral("01")},
        {"CauCon.ContoArr", QStringLiteral("0001")},
    };
    // One row per pair, in the order of the table, so a new parameter needs only a new line above.
    for (const auto& [chiave, valore] : parametri) {
        s.Inserisci("ParametriMenu", {{"Chiave", QString::fromLatin1(chiave)}, {"Valore", valore}});
    }
}
