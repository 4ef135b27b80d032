#include "engines/ledger/aggiornapdcprog.h"

#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/letterali.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// The column a row moves and the sign of its amount there.
struct Movimento {
    QString colonna;
    Currency importo;
};

Movimento MovimentoDi(const RigaProgressivi& riga)
{
    const bool dare = StessoCodice(riga.dareAvere, "D");
    if (StessoCodice(riga.tipoCausale, "AP"))
        return {QStringLiteral("SaldoIniziale"), dare ? riga.importo : -riga.importo};
    return {dare ? QStringLiteral("ProgrDare") : QStringLiteral("ProgrAvere"), riga.importo};
}

QString Somma(const QString& colonna, const QString& addendo)
{
    return QStringLiteral("ROUND(COALESCE(PdcProg.%1, 0) + %2, %3)").arg(colonna, addendo).arg(giDecImportiDitta);
}

}  // namespace

RigaProgressivi RigaProgressiviDi(const RecDat& rd, const QString& nome, const QString& tipoCausale)
{
    const auto valore = [&](const char* colonna) { return rd.Value(nome, QLatin1String(colonna)); };
    RigaProgressivi riga;
    riga.anno = UtilComuni::ConvIntero(valore("Anno"));
    riga.tipoPartita = valore("TipoPartita").toString();
    riga.gruppo = valore("GruppoPartita").toString();
    riga.mastro = valore("MastroPartita").toString();
    riga.conto = valore("ContoPartita").toString();
    riga.dareAvere = valore("DareAvere").toString();
    riga.importo = UtilComuni::ConvCurrency(valore("Importo"));
    riga.tipoCausale = tipoCausale;
    return riga;
}

namespace {

constexpr const char* Chiave = "Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto";

// The row's values as the insert takes them: the amount, rounded, in the
// column it moves, 0 in the other two.
QString Valori(const Letterali& l, const RigaProgressivi& riga, const QString& data)
{
    const Movimento m = MovimentoDi(riga);
    const QString importo = l.Valuta(QVariant::fromValue(m.importo));
    const auto importoIn = [&](const char* colonna) {
        return m.colonna == QLatin1String(colonna) ? QStringLiteral("ROUND(%1, %2)").arg(importo).arg(giDecImportiDitta)
                                                   : QStringLiteral("0");
    };
    return u'('
           + QStringList{l.Intero(riga.anno),    l.Testo(riga.tipoPartita), l.Testo(riga.gruppo),
                         l.Testo(riga.mastro),   l.Testo(riga.conto),       importoIn("SaldoIniziale"),
                         importoIn("ProgrDare"), importoIn("ProgrAvere"),   data}
                 .join(QStringLiteral(", "))
           + u')';
}

// The statement that posts `righe`, all moving `colonna`, no key twice: the
// amount added to a stored row is the row's own literal for a single row,
// else the value the insert would have written (the same when the amount
// has no more decimals than the company's amounts).
QString Istruzione(const Letterali& l, const std::vector<const RigaProgressivi*>& righe, const QString& colonna,
                   const QString& data)
{
    QStringList valori;
    for (const RigaProgressivi* riga : righe) valori << Valori(l, *riga, data);
    const QString addendo = righe.size() == 1 ? l.Valuta(QVariant::fromValue(MovimentoDi(*righe.front()).importo))
                                              : QStringLiteral("excluded.") + colonna;
    return QStringLiteral("INSERT INTO PdcProg (%1, SaldoIniziale, ProgrDare, ProgrAvere, UltAgg) VALUES ")
               .arg(QLatin1String(Chiave))
           + valori.join(QStringLiteral(", "))
           + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET ").arg(QLatin1String(Chiave)) + colonna
           + QStringLiteral(" = ") + Somma(colonna, addendo)
           + QStringLiteral(
               ", UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg"
               " THEN excluded.UltAgg ELSE PdcProg.UltAgg END");
}

// The amount has no more decimals than the company's amounts: rounding it
// to them gives it back.
bool Arrotondato(Currency importo)
{
    int64_t passo = 1;
    for (int cifre = std::clamp(giDecImportiDitta, 0, 4); cifre < 4; ++cifre) passo *= 10;
    return importo.raw() % passo == 0;
}

// The key a row updates, as the database could compare it at its loosest.
QString ChiaveDi(const RigaProgressivi& riga)
{
    return QStringList{QString::number(riga.anno), riga.tipoPartita.trimmed(), riga.gruppo.trimmed(),
                       riga.mastro.trimmed(), riga.conto.trimmed()}
        .join(u'\x1f')
        .toUpper();
}

}  // namespace

void AggiornaPdcProg(const ContestoAzienda& contesto, const std::vector<RigaProgressivi>& righe, const QDate& dataReg)
{
    const Letterali l(contesto.dialetto);
    const QString data = l.Data(dataReg.isValid() ? QVariant(dataReg) : QVariant());
    // Rows moving different columns change different values of a row (its
    // date is the registration's for all), so each column's rows go on
    // their own; of one column's, the n-th row of every key goes in the n-th
    // statement, so each key's rows still add up in their order.
    for (const char* colonna : {"SaldoIniziale", "ProgrDare", "ProgrAvere"}) {
        std::vector<const RigaProgressivi*> proprie;
        for (const RigaProgressivi& riga : righe)
            if (MovimentoDi(riga).colonna == QLatin1String(colonna)) proprie.push_back(&riga);
        if (proprie.empty()) continue;
        const bool insieme = std::all_of(proprie.begin(), proprie.end(),
                                         [](const RigaProgressivi* riga) { return Arrotondato(riga->importo); });
        std::vector<std::vector<const RigaProgressivi*>> istruzioni;
        if (insieme) {
            QHash<QString, size_t> volte;
            for (const RigaProgressivi* riga : proprie) {
                const size_t n = volte[ChiaveDi(*riga)]++;
                if (n == istruzioni.size()) istruzioni.emplace_back();
                istruzioni[n].push_back(riga);
            }
        } else {
            for (const RigaProgressivi* riga : proprie) istruzioni.push_back({riga});
        }
        for (const std::vector<const RigaProgressivi*>& istruzione : istruzioni)
            for (size_t da = 0; da < istruzione.size(); da += RighePdcProgPerIstruzione) {
                const auto inizio = istruzione.begin() + static_cast<std::ptrdiff_t>(da);
                const std::vector<const RigaProgressivi*> parte(
                    inizio,
                    inizio + static_cast<std::ptrdiff_t>(std::min(RighePdcProgPerIstruzione, istruzione.size() - da)));
                contesto.db->Execute(contesto.connessione, Istruzione(l, parte, QLatin1String(colonna), data));
            }
    }
}

void StornaPdcProg(const ContestoAzienda& contesto, const RigaProgressivi& riga)
{
    const Letterali l(contesto.dialetto);
    const Movimento m = MovimentoDi(riga);
    const QString storno = l.Valuta(QVariant::fromValue(-m.importo));
    const QString sql = QStringLiteral("UPDATE PdcProg SET ") + m.colonna + QStringLiteral(" = ")
                        + Somma(m.colonna, storno) + QStringLiteral(" WHERE Anno = ") + l.Intero(riga.anno)
                        + QStringLiteral(" AND PartTipo = ") + l.Testo(riga.tipoPartita)
                        + QStringLiteral(" AND CoPartGruppo = ") + l.Testo(riga.gruppo)
                        + QStringLiteral(" AND CoPartMastro = ") + l.Testo(riga.mastro)
                        + QStringLiteral(" AND CoPartConto = ") + l.Testo(riga.conto);
    contesto.db->Execute(contesto.connessione, sql);
}
