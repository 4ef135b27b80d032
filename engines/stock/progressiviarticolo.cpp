/*
 * Computes an article's stock on hand, available and ordered quantities for one year from a single
 * aggregate query. Interrogazione builds the statement and its bound values side by side, and
 * ProgressiviArticolo runs it, turns the five sums into exact decimals and combines them. Rounding
 * and the change to double come last, in Quantita, so binary floating-point error does not build
 * up in the additions and subtractions.
 */
#include "engines/stock/progressiviarticolo.h"

#include "frame/arith/esatta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/valoridb.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <utility>

namespace {

bool ValoreNullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

// The sums of the rows asked for, with placeholders for the values given,
// and those values in order. Its text is one of a few (warehouse and levels
// given or not), so that the connection keeps each prepared.
std::pair<QString, QList<QVariant>> Interrogazione(const QString& articolo, int anno, const QVariant& magazzino,
                                                   const QVariant& livello1, const QVariant& livello2)
{
    // The order of these sums is a contract with ProgressiviArticolo, which reads them by position
    // 0 to 4 and not by alias.
    QString sql = QStringLiteral(
        "Select sum(QtaIniziale) As SumQtaIniziale, sum(QtaCarico) As SumQtaCarico, sum(QtaSCarico) As "
        "SumQtaSCarico, sum(QtaOrdFor) As SumQtaOrdFor, sum(QtaImpCli) As SumQtaImpCli from ArticoliProg Where "
        "Anno = ? and Articolo = ?");
    QList<QVariant> valori{anno, articolo};
    // Each optional condition appends its placeholder and its value together, which keeps the
    // values in the order of the question marks.
    if (!UtilComuni::Vuoto(magazzino, TipoTesto)) {
        sql += QStringLiteral(" and Magazzino = ?");
        valori << Valori::TestoValore(magazzino);
    }
    // Unlike the warehouse, a level is skipped only when invalid or Null: an empty text that is
    // not Null still filters on Livello1.
    if (!ValoreNullo(livello1)) {
        sql += QStringLiteral(" and Livello1 = ?");
        valori << Valori::TestoValore(livello1);
    }
    if (!ValoreNullo(livello2)) {
        sql += QStringLiteral(" and Livello2 = ?");
        valori << Valori::TestoValore(livello2);
    }
    return {sql, valori};
}

double Quantita(const Esatta::Decimale& valore)
{
    return Esatta::Come<double>(Esatta::Arrotondato(valore, giNumDecQta, Esatta::Modo::Vicino));
}

}  // namespace

double ProgressiviArticolo(const ContestoAzienda& contesto, const QString& articolo, int anno,
                           const QVariant& magazzino, const QVariant& livello1, const QVariant& livello2,
                           double* disponibilita, double* giacenza, double* ordinato,
                           const std::optional<QString>& tipo)
{
    const auto [sql, valori] = Interrogazione(articolo, anno, magazzino, livello1, livello2);
    const QList<QVariant> somme = contesto.db->LeggiRigaConValori(contesto.connessione, sql, valori);
    // The sums of floating-point columns, read as the data layer reads such a column.
    const Lettura lettura = LetturaPer(Memoria::Reale, contesto.dialetto);
    const auto somma = [&](qsizetype i) {
        // A result with fewer than five columns, or none, yields a default Decimale instead of an
        // out-of-range read.
        return i < somme.size() ? Esatta::DaVariant(ValoreLetto(somme[i], lettura)) : Esatta::Decimale{};
    };
    const Esatta::Decimale iniziale = somma(0);
    const Esatta::Decimale caricata = somma(1);
    const Esatta::Decimale scaricata = somma(2);
    const Esatta::Decimale ordinata = somma(3);
    const Esatta::Decimale impegnata = somma(4);

    const Esatta::Decimale esistenza = Esatta::Differenza(Esatta::Somma(iniziale, caricata), scaricata);
    const double valoreGiacenza = Quantita(esistenza);
    // Starts from the unrounded stock on hand: at two decimals, 1.004 on hand plus 0.004 on order
    // gives 1.01, where the rounded 1.00 would give 1.00.
    const double valoreDisponibilita = Quantita(Esatta::Differenza(Esatta::Somma(esistenza, ordinata), impegnata));
    if (disponibilita) *disponibilita = valoreDisponibilita;
    if (giacenza) *giacenza = valoreGiacenza;
    if (ordinato) *ordinato = Quantita(ordinata);

    const QString tipoRisultato = tipo.value_or(disponibilita ? QStringLiteral("D") : QStringLiteral("G"));
    // Case is ignored, and any type other than "D" returns the stock on hand, not just "G".
    return tipoRisultato.compare(u"D", Qt::CaseInsensitive) == 0 ? valoreDisponibilita : valoreGiacenza;
}
