/*
 * Loads the whole translation table into a hash when constructed, so that each later lookup is a
 * hash access without a query.
 */
#include "bench/exports/traduzioni.h"

#include "bench/exports/righesemplici.h"
#include "frame/arith/livello_assente.h"

namespace EsportazioniSemplici {

namespace {

// The separator keeps pairs apart that would otherwise run together: "AB" with "C" and "A" with
// "BC" give different keys.
QString ChiaveTraduzione(const QString& tabella, const QString& codice)
{
    return (tabella + QChar(0x1F) + codice).toCaseFolded();
}

}  // namespace

Traduzioni::Traduzioni(const ContestoAzienda& contesto)
{
    Colonne colonne(*contesto.db, contesto.connessione);
    for (const char* c : {"Tabella", "CodInt1", "CodInt2", "CodInt3", "CodExt"})
        colonne.Una(QStringLiteral("TabTrascod"), QLatin1String(c));
    Righe righe(contesto, QStringLiteral("Select ") + colonne.Testo() + QStringLiteral(" From TabTrascod"), colonne);
    while (righe.Avanza()) {
        if (righe.Testo(2) != gsLivelloAssente || righe.Testo(3) != gsLivelloAssente) continue;
        const QString chiave = ChiaveTraduzione(righe.Testo(0), righe.Testo(1));
        // The first row read for a key wins; the query sets no order, so duplicates are resolved
        // by whatever order the database returns.
        if (!m_codici.contains(chiave)) m_codici.insert(chiave, righe.Valore(4).toString());
    }
}

QString Traduzioni::Tradotto(const QString& tabella, const QString& codice) const
{
    if (codice.isEmpty()) return QString();
    return m_codici.value(ChiaveTraduzione(tabella, codice), codice);
}

}  // namespace EsportazioniSemplici
