#include "engines/footer/anagrafichescadenze.h"

#include "frame/core/globali.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

QString Testo(const QString& valore)
{
    return UtilComuni::ValoreSql(valore, TipoTesto);
}

// The first row `sql` returns, or none; ggDb is open.
std::optional<RigaAnagrafica> Leggi(const QString& sql)
{
    RecDat rec;
    const QString rs = rec.Open(*ggDb, gsNomeConn, QString(), sql, false, RsSolaLettura);
    if (rec.NoRecords(rs)) return std::nullopt;
    return RigaAnagrafica(rec, rs);
}

const RigaAnagrafica* Trovata(QHash<QString, std::optional<RigaAnagrafica>>& righe, const QString& chiave,
                              const QString& sql)
{
    auto trovata = righe.constFind(chiave);
    if (trovata == righe.cend()) trovata = righe.insert(chiave, Leggi(sql));
    return trovata->has_value() ? &**trovata : nullptr;
}

}  // namespace

RigaAnagrafica::RigaAnagrafica(const RecDat& rec, const QString& rs)
{
    const QList<CampoTabella> campi = rec.Fields(rs);
    for (int i = 0; i < campi.size(); ++i) {
        const NomeCI nome(campi[i].nome);
        if (!m_valori.contains(nome)) m_valori.insert(nome, rec.ValueNullAt(rs, i));
    }
}

bool RigaAnagrafica::HaCampo(const QString& colonna) const
{
    return m_valori.contains(NomeCI(colonna));
}

QVariant RigaAnagrafica::Value(const QString& colonna) const
{
    const QVariant valore = m_valori.value(NomeCI(colonna));
    if (!valore.isValid() || valore.isNull()) return QVariant(QStringLiteral(""));
    return valore;
}

const RigaAnagrafica* AnagraficheScadenze::Pagamento(const QString& psPagamento)
{
    const QString codice = Testo(psPagamento);
    return Trovata(m_pagamenti, codice,
                   QStringLiteral("Select * From Pagamenti Where Pagamenti.Pagamento = ") + codice);
}

const RigaAnagrafica* AnagraficheScadenze::Cliente(const QString& psGruppo, const QString& psMastro,
                                                   const QString& psConto)
{
    const QString condizione = QStringLiteral(" PianoConti.Gruppo = ") + Testo(psGruppo)
                               + QStringLiteral(" And PianoConti.Mastro = ") + Testo(psMastro)
                               + QStringLiteral(" And PianoConti.Conto = ") + Testo(psConto);
    return Trovata(m_clienti, condizione, QStringLiteral("Select * From PianoConti Where") + condizione);
}
