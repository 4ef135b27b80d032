/*
 * Keeps the master data of a transfer run in memory, so that a repeated request costs a lookup
 * instead of a query. Most getters build a key, look it up, and on a miss read the value and store
 * it; accounts are left to the schedules' own store. Empty results are stored as well, so a
 * missing code is not asked for again. If a read throws, nothing is stored and the next request
 * tries again.
 */
#include "engines/ledger/anagrafichetrasferimento.h"

#include "engines/ledger/creascadenze.h"
#include "frame/arith/leggi_moneta.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

// The code must already be an SQL literal, because it is appended to the query as it stands. The
// left join keeps a payment whose PagTipo is not in PagTipi, with a Null RegIncAut.
DatiPagamento LeggiPagamento(const ContestoAzienda& contesto, const QString& codice)
{
    RecDat rs;
    const QString nome = rs.Open(*contesto.db, contesto.connessione, QString(),
                                 QStringLiteral("Select PagTipi.RegIncAut, Pagamenti.PagTipo, Pagamenti.ScadValuta,"
                                                " Pagamenti.NumScad from Pagamenti left join PagTipi"
                                                " on PagTipi.PagTipo = Pagamenti.PagTipo where Pagamenti.Pagamento = ")
                                     + codice,
                                 false, RsSolaLettura);
    DatiPagamento dati;
    if (rs.NoRecords(nome)) return dati;
    dati.regIncAut = rs.Value(nome, QStringLiteral("PagTipi.RegIncAut")).toString();
    dati.pagTipo = rs.Value(nome, QStringLiteral("Pagamenti.PagTipo")).toString();
    dati.scadValuta = rs.Value(nome, QStringLiteral("Pagamenti.ScadValuta")).toString();
    dati.numScad = UtilComuni::ConvIntero(rs.Value(nome, QStringLiteral("Pagamenti.NumScad")));
    return dati;
}

}  // namespace

// The three columns asked for here are those that Conto takes from the account row.
AnagraficheTrasferimento::AnagraficheTrasferimento(const ContestoAzienda& contesto)
    : m_contesto(contesto),
      m_scadenze(contesto, {QStringLiteral("Banca"), QStringLiteral("CCorrente"), QStringLiteral("RagRB")})
{
}

// The reference points into a hash that a later miss may rearrange, so use it before asking for
// another code.
const DatiPagamento& AnagraficheTrasferimento::Pagamento(const QVariant& codice)
{
    const QString chiave = m_contesto.Lit(codice, TipoTesto);
    auto trovato = m_pagamenti.constFind(chiave);
    if (trovato == m_pagamenti.cend()) trovato = m_pagamenti.insert(chiave, LeggiPagamento(m_contesto, chiave));
    return *trovato;
}

DatiConto AnagraficheTrasferimento::Conto(const QString& gruppo, const QString& mastro, const QString& conto)
{
    const RigaAnagrafica* riga = m_scadenze.Cliente(gruppo, mastro, conto);
    if (!riga) return {};
    return {riga->Value(QStringLiteral("Banca")).toString(), riga->Value(QStringLiteral("CCorrente")).toString(),
            riga->Value(QStringLiteral("RagRB")).toString()};
}

// The optional tells a setting not yet read from one read as empty.
const QString& AnagraficheTrasferimento::NotaCredInvSegno()
{
    if (!m_notaCredInvSegno) m_notaCredInvSegno = LeggiNotaCredInvSegno(m_contesto);
    return *m_notaCredInvSegno;
}

const DatiCausale& AnagraficheTrasferimento::Causale(const QString& codice)
{
    // " v1 " and "V1" share one entry, while Moneta keys the code exactly as given.
    const QString chiave = codice.trimmed().toCaseFolded();
    auto trovata = m_causali.constFind(chiave);
    if (trovata == m_causali.cend()) trovata = m_causali.insert(chiave, LeggiDatiCausale(m_contesto, codice));
    return *trovata;
}

const DatiMoneta& AnagraficheTrasferimento::Moneta(const QString& codice)
{
    auto trovata = m_monete.constFind(codice);
    if (trovata == m_monete.cend()) {
        DatiMoneta dati;
        LeggiMoneta(m_contesto, codice, nullptr, &dati.decimali, &dati.operatore);
        trovata = m_monete.insert(codice, dati);
    }
    return *trovata;
}

QString AnagraficheTrasferimento::Parametro(const QString& chiave)
{
    auto trovato = m_parametri.constFind(chiave);
    if (trovato == m_parametri.cend())
        trovato = m_parametri.insert(chiave, m_contesto.menu->LeggiPar(chiave, QString()).toString());
    return *trovato;
}

const CopiaTabella& AnagraficheTrasferimento::Copia(const QString& origine, const QString& destinazione)
{
    // The separator keeps pairs apart: "AB" with "C" and "A" with "BC" would otherwise give the
    // same key.
    const QString chiave = origine + u'|' + destinazione;
    auto trovata = m_copie.find(chiave);
    if (trovata == m_copie.end())
        trovata = m_copie.emplace(chiave, CopiaTabella(m_contesto, origine, destinazione)).first;
    return trovata->second;
}
