/*
 * Reads payment and customer records from the company database and keeps them, so that each key is
 * queried once for an object's life. Both lookups build an SQL condition, which also serves in the
 * cache key, and go through Trovata, which calls Leggi on a miss. A found record is copied into a
 * RigaAnagrafica that no longer needs the recordset.
 */
#include "engines/footer/anagrafichescadenze.h"

#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// The first row `sql` returns on the company, or none.
std::optional<RigaAnagrafica> Leggi(const ContestoAzienda& contesto, const QString& sql)
{
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Database dell'azienda non aperto."));
    RecDat rec;
    const QString rs = rec.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    // `rec` ends with this function, so the field values are copied out before returning.
    if (rec.NoRecords(rs)) return std::nullopt;
    return RigaAnagrafica(rec, rs);
}

}  // namespace

AnagraficheScadenze::AnagraficheScadenze(const ContestoAzienda& contesto, const QStringList& altreColonneCliente)
    : m_contesto(contesto)
{
    QStringList colonne{QStringLiteral("MeseNoEf1"), QStringLiteral("MeseNoEf2"), QStringLiteral("GioMesSucc1"),
                        QStringLiteral("GioMesSucc2")};
    colonne += altreColonneCliente;
    // The caller's extra columns may repeat the fixed ones; each name is selected once.
    colonne.removeDuplicates();
    m_colonneCliente = colonne.join(QStringLiteral(", "));
}

// Returns a pointer into the cache, which keeps ownership, or null when the record does not exist.
const RigaAnagrafica* AnagraficheScadenze::Trovata(QHash<QString, std::optional<RigaAnagrafica>>& righe,
                                                   const QString& chiave, const QString& sql)
{
    auto trovata = righe.constFind(chiave);
    // A record not found is stored as an empty optional, so its absence is remembered and not
    // queried again.
    if (trovata == righe.cend()) trovata = righe.insert(chiave, Leggi(m_contesto, sql));
    return trovata->has_value() ? &**trovata : nullptr;
}

RigaAnagrafica::RigaAnagrafica(const RecDat& rec, const QString& rs)
{
    const QList<CampoTabella> campi = rec.Fields(rs);
    for (int i = 0; i < campi.size(); ++i) {
        const NomeCI nome(campi[i].nome);
        // When a joined or repeated column name comes twice, the first one wins.
        if (!m_valori.contains(nome)) m_valori.insert(nome, rec.ValueNullAt(rs, i));
    }
}

bool RigaAnagrafica::HaCampo(const QString& colonna) const
{
    return m_valori.contains(NomeCI(colonna));
}

// A missing column and a Null both give an empty string; HaCampo tells whether the column was
// there.
QVariant RigaAnagrafica::Value(const QString& colonna) const
{
    const QVariant valore = m_valori.value(NomeCI(colonna));
    if (!valore.isValid() || valore.isNull()) return QVariant(QStringLiteral(""));
    return valore;
}

const RigaAnagrafica* AnagraficheScadenze::Pagamento(const QString& psPagamento)
{
    // The quoted literal is both cache key and query text, so the two can't drift apart.
    const QString codice = m_contesto.Lit(psPagamento, TipoTesto);
    return Trovata(m_pagamenti, codice,
                   QStringLiteral("Select * From Pagamenti Where Pagamenti.Pagamento = ") + codice);
}

const RigaAnagrafica* AnagraficheScadenze::Cliente(const QString& psGruppo, const QString& psMastro,
                                                   const QString& psConto)
{
    // The whole condition is the key. The column list can stay out of it because the constructor
    // fixes it for the object.
    const QString condizione = QStringLiteral(" PianoConti.Gruppo = ") + m_contesto.Lit(psGruppo, TipoTesto)
                               + QStringLiteral(" And PianoConti.Mastro = ") + m_contesto.Lit(psMastro, TipoTesto)
                               + QStringLiteral(" And PianoConti.Conto = ") + m_contesto.Lit(psConto, TipoTesto);
    return Trovata(
        m_clienti, condizione,
        QStringLiteral("Select ") + m_colonneCliente + QStringLiteral(" From PianoConti Where") + condizione);
}
