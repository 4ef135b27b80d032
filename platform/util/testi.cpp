/*
 * Text operations that replace, pad, split and search backwards. Those taking a variant first turn
 * it into text with Valori::TestoValore, so numbers and dates are handled in their Italian written
 * form. No state is kept between calls.
 */
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

QString UtilComuni::Sostituisci(const QVariant& valore, const QString& cercato, const QString& sostituto)
{
    const QString testo = Valori::TestoValore(valore);
    if (cercato.isEmpty()) return testo;
    return QString(testo).replace(cercato, sostituto, Qt::CaseSensitive);
}

QString UtilComuni::Allinea(const QVariant& valore, int larghezza, const QString& riempimento, const QString& lato)
{
    if (larghezza <= 0) return QString();
    const QString testo = Valori::TestoValore(valore).left(larghezza);
    const QChar fill = riempimento.isEmpty() ? QChar(u' ') : riempimento.front();
    if (lato.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0) return testo.rightJustified(larghezza, fill);
    return testo.leftJustified(larghezza, fill);
}

QStringList UtilComuni::Dividi(const QString& testo, const QString& separatore)
{
    if (testo.isEmpty()) return {};
    if (separatore.isEmpty()) return {testo};
    return testo.split(separatore, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

long UtilComuni::CercaIndietro(long inizio, const QString& testo, const QString& cercato, int confronto)
{
    if (inizio == 0 || inizio < -1 || inizio > testo.size()) return 0;
    const qsizetype fine = inizio == -1 ? testo.size() : inizio;
    if (cercato.isEmpty()) return fine;
    // Only occurrences that end by the start position count, as a backward search from there.
    const qsizetype ultimoInizio = fine - cercato.size();
    // A negative start would make lastIndexOf count from the end of the text.
    if (ultimoInizio < 0) return 0;
    const auto sensibilita = confronto == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // lastIndexOf gives -1 for no match, which becomes 0. In "abcabc" with inizio 5 and "bc",
    // ultimoInizio is 3 and the match at index 1 gives 2.
    return testo.lastIndexOf(cercato, ultimoInizio, sensibilita) + 1;
}
