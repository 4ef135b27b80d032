/*
 * Keeps the bank-charge row of a document in step with its account, payment terms and currency.
 * The old and the new state of the document are each tested for whether a charge is due, and the
 * pair of answers decides whether a row is inserted, deleted, updated in place or replaced.
 * Account and payment records are read once per key and their recordsets stay open for later
 * documents, while the recordset of the charge row belongs to a single call and is closed at its
 * end. Runtime errors raised along the way are returned as a number and a text.
 */
#include "engines/docupdate/aggspesebanca.h"

#include "engines/docupdate/codici.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/separa_conto.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// Euro and lira count as one domestic currency when a charge is matched to a document.
bool Nazionale(const QString& moneta)
{
    return Uguale(moneta, gsCodEuro) || Uguale(moneta, gsCodLira);
}

}  // namespace

SpeseBanca::SpeseBanca(const ContestoAzienda& contesto) : m_contesto(contesto), m_rs(std::make_unique<RecDat>()) {}

SpeseBanca::~SpeseBanca() = default;

// On a hit the key alone picks the recordset and `sql` is ignored, so one map must serve one kind
// of query. Empty results are remembered too, which spares a second search for a missing code.
QString SpeseBanca::Anagrafica(QHash<QString, QString>& lette, const QString& chiave, const QString& sql)
{
    const auto letta = lette.constFind(chiave);
    if (letta != lette.constEnd()) return *letta;
    const QString nome = m_rs->Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, RsSolaLettura);
    lette.insert(chiave, nome);
    return nome;
}

// The tests that need no query come first. `rsPagamento` can be filled even when the answer is
// false, so callers may use it only after true; `numScad` is written just for the new side.
bool SpeseBanca::Applicabile(const LatoSpesa& lato, bool nuovo, QString& rsPagamento, int16_t& numScad)
{
    if (lato.segno.isEmpty() || lato.segno == QLatin1String("-")) return false;
    if (lato.conto.isEmpty()) return false;
    QString gruppo, mastro, conto;
    SeparaConto(lato.conto, gruppo, mastro, conto);
    const QString rsConto = Anagrafica(m_conti, lato.conto,
                                       QStringLiteral("Select PianoConti.SpeseBan from PianoConti")
                                           + QStringLiteral(" where Gruppo = ") + m_contesto.Lit(gruppo, TipoTesto)
                                           + QStringLiteral(" and Mastro = ") + m_contesto.Lit(mastro, TipoTesto)
                                           + QStringLiteral(" and Conto = ") + m_contesto.Lit(conto, TipoTesto));
    if (m_rs->NoRecords(rsConto) || !Uguale(m_rs->Value(rsConto, QStringLiteral("SpeseBan")), QStringLiteral("S")))
        return false;
    if (lato.pagamento.isEmpty()) return false;
    rsPagamento =
        Anagrafica(m_pagamenti, lato.pagamento,
                   QStringLiteral("Select Pagamenti.*,Spese.*") + QStringLiteral(" from Pagamenti left join Spese")
                       + QStringLiteral(" on Pagamenti.Spesa = Spese.Spesa") + QStringLiteral(" where Pagamento = ")
                       + m_contesto.Lit(lato.pagamento, TipoTesto));
    const auto valore = [&](const char* colonna) { return m_rs->Value(rsPagamento, QLatin1String(colonna)); };
    // The left join returns a payment even when it has no matching charge; the charge code is then
    // null and reads as an empty string.
    if (m_rs->NoRecords(rsPagamento) || valore("Spese.Spesa").toString().isEmpty()) return false;
    if (!Uguale(valore("Spese.TipoAddebito"), QStringLiteral("R"))
        || UtilComuni::ConvDouble(valore("Pagamenti.NumScad")) == 0
        || UtilComuni::ConvDouble(valore("Spese.Importo")) == 0)
        return false;
    if (nuovo) numScad = UtilComuni::ConvIntero(valore("Pagamenti.NumScad"));
    const QString monetaSpesa = valore("Spese.Moneta").toString();
    if (lato.moneta.isEmpty()) return false;
    // A document in euro accepts a charge defined in lire and the other way round, while any other
    // currency has to match the charge's own.
    return Uguale(monetaSpesa, lato.moneta) || (Nazionale(lato.moneta) && Nazionale(monetaSpesa));
}

// The recordset is opened for writing, unlike the cached ones, because the caller edits or deletes
// the row it finds. It must be searched with the old payment, whose charge code is the one on the
// stored row.
QString SpeseBanca::EsisteSpesa(const QString& tabella, int16_t anno, int32_t numero, const QString& rsPagamento)
{
    const QString spesa = m_rs->Value(rsPagamento, QStringLiteral("Spese.Spesa")).toString();
    return m_rs->Open(*m_contesto.db, m_contesto.connessione, QString(),
                      SqlDialetto::Limita(m_contesto.dialetto,
                                          QStringLiteral("Select * from ") + tabella + QStringLiteral(" where anno = ")
                                              + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND NumRif = ")
                                              + m_contesto.Lit(numero, TipoLungo) + QStringLiteral(" AND Spesa = ")
                                              + m_contesto.Lit(spesa, TipoTesto),
                                          1));
}

int32_t SpeseBanca::UltRigaSpesa(const QString& tabella, int16_t anno, int32_t numero)
{
    // Sorting downwards and taking one row gives the highest number. With no rows the result is 0,
    // so the first charge becomes row 1.
    const QString nome =
        m_rs->Open(*m_contesto.db, m_contesto.connessione, QString(),
                   SqlDialetto::Limita(m_contesto.dialetto,
                                       QStringLiteral("Select * from ") + tabella + QStringLiteral(" where anno = ")
                                           + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND NumRif = ")
                                           + m_contesto.Lit(numero, TipoLungo) + QStringLiteral(" order by Riga DESC"),
                                       1),
                   false, RsSolaLettura);
    const int32_t ultima =
        m_rs->NoRecords(nome) ? 0 : UtilComuni::ConvNumero(m_rs->Value(nome, QStringLiteral("Riga")));
    m_rs->Close(nome);
    return ultima;
}

void SpeseBanca::InsRigaSpesa(QString& rsSpesa, const QString& tabella, int16_t anno, int32_t numero,
                              const QString& rsPagamento, int16_t numScad, const QString& moneta, const QString& iva)
{
    // A condition that is never true opens the table without rows, just to add one. When the
    // caller has already searched for the old row, that recordset is reused, even if it came back
    // empty.
    if (rsSpesa.isEmpty())
        rsSpesa = m_rs->Open(*m_contesto.db, m_contesto.connessione, QString(),
                             QStringLiteral("Select * from ") + tabella + QStringLiteral(" where 1=2"));
    // Gaps are not filled: a document with rows 1 and 4 gets row 5.
    const int32_t riga = UltRigaSpesa(tabella, anno, numero) + 1;
    m_rs->AddNew(rsSpesa);
    m_rs->SetValue(rsSpesa, QStringLiteral("Anno"), anno);
    m_rs->SetValue(rsSpesa, QStringLiteral("NumRif"), numero);
    m_rs->SetValue(rsSpesa, QStringLiteral("Riga"), riga);
    m_rs->SetValue(rsSpesa, QStringLiteral("Spesa"), m_rs->Value(rsPagamento, QStringLiteral("Spese.Spesa")));
    // The charge code and SoggRitAcc are set only on insertion; an update in place goes through
    // ValRigaSpesa alone and leaves both as they are.
    m_rs->SetValue(rsSpesa, QStringLiteral("SoggRitAcc"), m_rs->Value(rsPagamento, QStringLiteral("Spese.SoggRitAcc")));
    ValRigaSpesa(rsSpesa, rsPagamento, numScad, moneta, iva);
    m_rs->Update(rsSpesa);
}

void SpeseBanca::ValRigaSpesa(const QString& rsSpesa, const QString& rsPagamento, int16_t numScad,
                              const QString& moneta, const QString& iva)
{
    const auto valore = [&](const QString& colonna) {
        return m_rs->Value(rsPagamento, QStringLiteral("Spese.") + colonna);
    };
    // The suffix picks the column: a document in lire reads "ImportoLire", "ImportoMaxLire" and
    // "ImportoMinLire", any other currency the plain names.
    const QString lire = Uguale(moneta, gsCodLira) ? QStringLiteral("Lire") : QString();
    // A VAT code given by the caller wins over the charge's own; a blank one, spaces included,
    // counts as not given.
    m_rs->SetValue(rsSpesa, QStringLiteral("Iva"),
                   iva.trimmed().isEmpty() ? valore(QStringLiteral("Iva")) : QVariant(iva));
    m_rs->SetValue(rsSpesa, QStringLiteral("Percentuale"), valore(QStringLiteral("Percentuale")));
    // The charge is due once per instalment: 1.50 over 3 instalments gives 4.50. The maximum and
    // minimum below are copied without multiplying.
    const Currency importo = UtilComuni::ConvCurrency(valore(QStringLiteral("Importo") + lire)) * int64_t(numScad);
    m_rs->SetValue(rsSpesa, QStringLiteral("Importo"), importo.toVariant());
    m_rs->SetValue(rsSpesa, QStringLiteral("ImportoMax"), valore(QStringLiteral("ImportoMax") + lire));
    m_rs->SetValue(rsSpesa, QStringLiteral("ImportoMin"), valore(QStringLiteral("ImportoMin") + lire));
}

long SpeseBanca::AggSpeseBanca(const QString& tabella, int16_t anno, int32_t numero, const LatoSpesa& vecchio,
                               const LatoSpesa& nuovo, const QString& iva, long& numErrore, QString& errore,
                               bool* cambiata)
{
    numErrore = 0;
    errore.clear();
    if (cambiata) *cambiata = false;
    QString rsPagVecchio, rsPagNuovo, rsSpesa;
    try {
        int16_t numScad = 0;
        int16_t nessuno = 0;
        // The instalment count matters only for the values about to be written, so the old side
        // gets a throwaway variable.
        const bool vale = Applicabile(vecchio, false, rsPagVecchio, nessuno);
        const bool valeNuovo = Applicabile(nuovo, true, rsPagNuovo, numScad);
        bool trovata = false;
        if (vale) {
            rsSpesa = EsisteSpesa(tabella, anno, numero, rsPagVecchio);
            trovata = !m_rs->NoRecords(rsSpesa);
        }
        // This also covers an old charge that was due but whose row is no longer there: if the new
        // state calls for one, it is inserted afresh. When neither state does, nothing is written.
        if (!trovata) {
            if (valeNuovo) {
                InsRigaSpesa(rsSpesa, tabella, anno, numero, rsPagNuovo, numScad, nuovo.moneta, iva);
                if (cambiata) *cambiata = true;
            }
        } else if (!valeNuovo) {
            m_rs->Delete(rsSpesa);
            // In each branch the flag is set after the write, so an operation that fails does not
            // report a change.
            if (cambiata) *cambiata = true;
        } else if (Uguale(m_rs->Value(rsPagNuovo, QStringLiteral("Spese.Spesa")),
                          m_rs->Value(rsPagVecchio, QStringLiteral("Spese.Spesa")).toString())) {
            // With the same charge code the row is rewritten in place and keeps its row number.
            // The change flag is set even if the values come out the same.
            m_rs->Edit(rsSpesa);
            ValRigaSpesa(rsSpesa, rsPagNuovo, numScad, nuovo.moneta, iva);
            m_rs->Update(rsSpesa);
            if (cambiata) *cambiata = true;
        } else {
            // Deletion and insertion belong together: an error between them skips the
            // confirmation, so the document is not meant to lose its old charge without getting
            // the new one.
            Transazione sostituzione(m_contesto);
            m_rs->Delete(rsSpesa);
            InsRigaSpesa(rsSpesa, tabella, anno, numero, rsPagNuovo, numScad, nuovo.moneta, iva);
            sostituzione.Conferma();
            if (cambiata) *cambiata = true;
        }
    } catch (const ErroreRuntime& e) {
        numErrore = e.numero();
        errore = e.descrizione();
    }
    // Only the charge row's recordset is closed. The payment recordsets must stay open, because
    // their names are kept in the cache and handed out again on the next call.
    if (!rsSpesa.isEmpty()) {
        try {
            m_rs->Close(rsSpesa);
        } catch (const ErroreRuntime&) {
            // Only closing: what was written stays as it is.
        }
    }
    return numErrore;
}
