/*
 * Pure calculations on start-up settings: screen factors, window state and a number read from
 * text. They touch no globals, and the caller supplies the values and stores the results.
 */
#include "frame/startup/parametriavvio.h"

#include "frame/forms/risvid.h"

#include <QRegularExpression>

namespace {

constexpr double kNonDato = -2;

double Fattore(double proprio, const FattoriRisVid& f, double fattoreSchermo)
{
    double valore = proprio;
    // With "Generale" -2, "PersBase" 1.25 and "MsgCom" -2, the message dialog gets 1.25. A
    // "MsgCom" of 0 is not replaced here and ends at the screen's factor.
    if (valore == kNonDato) valore = f.generale != kNonDato ? f.generale : f.base;
    return (valore == kNonDato || valore == 0) ? fattoreSchermo : valore;
}

}  // namespace

FattoriRisVid CalcolaFattoriRisVid(double generale, double persBase, double msgCom, double help, double fattoreSchermo)
{
    FattoriRisVid f;
    f.generale = generale;
    f.base = generale == kNonDato ? persBase : generale;
    f.msgCom = Fattore(msgCom, f, fattoreSchermo);
    f.help = Fattore(help, f, fattoreSchermo);
    return f;
}

double FattoreAmmesso(const QString& chiave, double valore, const QString& testo, double predefinito,
                      QStringList& scartati)
{
    if (FattoreRisVidAmmesso(valore)) return valore;
    scartati << chiave + QStringLiteral(" = ") + testo.trimmed();
    return predefinito;
}

QString StatoFinestra(const QString& massimizzato, const QString& idPostazione)
{
    if (massimizzato.isEmpty()) return QString();
    QString elenco = massimizzato;
    // The closing comma lets the last entry match too: "PC1,PC2" becomes "PC1,PC2," and "PC2," is
    // found.
    if (!elenco.endsWith(QLatin1Char(','))) elenco += QLatin1Char(',');
    const bool tutte = elenco.compare(QLatin1String("tutti,"), Qt::CaseInsensitive) == 0;
    const bool questa = elenco.contains(idPostazione + QLatin1Char(','), Qt::CaseInsensitive);
    return (tutte || questa) ? QStringLiteral("2") : QString();
}

long NumeroIniziale(const QString& testo)
{
    // " -12abc" gives -12. A number too large for a long gives 0, as toLong does on failure.
    static const QRegularExpression cifre(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = cifre.match(testo);
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}
