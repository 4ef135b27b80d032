#include "engines/ledger/anagrafichetrasferimento.h"

#include "engines/ledger/creascadenze.h"
#include "frame/arith/leggi_moneta.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

QString Testo(const QVariant& valore)
{
    return UtilComuni::ValoreSql(valore, TipoTesto);
}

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

AnagraficheTrasferimento::AnagraficheTrasferimento(const ContestoAzienda& contesto) : m_scadenze(contesto) {}

const DatiPagamento& AnagraficheTrasferimento::Pagamento(const ContestoAzienda& contesto, const QVariant& codice)
{
    const QString chiave = Testo(codice);
    auto trovato = m_pagamenti.constFind(chiave);
    if (trovato == m_pagamenti.cend()) trovato = m_pagamenti.insert(chiave, LeggiPagamento(contesto, chiave));
    return *trovato;
}

const DatiConto& AnagraficheTrasferimento::Conto(const ContestoAzienda& contesto, const QString& gruppo,
                                                 const QString& mastro, const QString& conto)
{
    const QString chiave = Testo(gruppo) + u'|' + Testo(mastro) + u'|' + Testo(conto);
    auto trovato = m_conti.constFind(chiave);
    if (trovato == m_conti.cend()) trovato = m_conti.insert(chiave, LeggiDatiConto(contesto, gruppo, mastro, conto));
    return *trovato;
}

const QString& AnagraficheTrasferimento::NotaCredInvSegno()
{
    if (!m_notaCredInvSegno) m_notaCredInvSegno = LeggiNotaCredInvSegno();
    return *m_notaCredInvSegno;
}

const DatiMoneta& AnagraficheTrasferimento::Moneta(const ContestoAzienda& contesto, const QString& codice)
{
    auto trovata = m_monete.constFind(codice);
    if (trovata == m_monete.cend()) {
        DatiMoneta dati;
        LeggiMoneta(contesto, codice, nullptr, &dati.decimali, &dati.operatore);
        trovata = m_monete.insert(codice, dati);
    }
    return *trovata;
}
