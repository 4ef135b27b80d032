#include "engines/ledger/aggiornapdcprog.h"

#include "engines/ledger/anagrafichecontabili.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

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
    const auto valore = [&](const QString& colonna) { return rd.Value(nome, colonna); };
    RigaProgressivi riga;
    riga.anno = UtilComuni::ConvIntero(valore(QStringLiteral("Anno")));
    riga.tipoPartita = valore(QStringLiteral("TipoPartita")).toString();
    riga.gruppo = valore(QStringLiteral("GruppoPartita")).toString();
    riga.mastro = valore(QStringLiteral("MastroPartita")).toString();
    riga.conto = valore(QStringLiteral("ContoPartita")).toString();
    riga.dareAvere = valore(QStringLiteral("DareAvere")).toString();
    riga.importo = UtilComuni::ConvCurrency(valore(QStringLiteral("Importo")));
    riga.tipoCausale = tipoCausale;
    return riga;
}

namespace {

constexpr const char* ChiavePdcProg = "Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto";

// The row's values as the insert takes them: the amount, rounded, in the
// column it moves, 0 in the other two.
QString ValoriRiga(const ContestoAzienda& contesto, const RigaProgressivi& riga, const QString& data)
{
    const Movimento m = MovimentoDi(riga);
    const QString importo = contesto.Lit(QVariant::fromValue(m.importo), TipoValuta);
    const auto importoIn = [&](const char* colonna) {
        return m.colonna == QLatin1String(colonna) ? QStringLiteral("ROUND(%1, %2)").arg(importo).arg(giDecImportiDitta)
                                                   : QStringLiteral("0");
    };
    return u'('
           + QStringList{contesto.Lit(riga.anno, TipoIntero),
                         contesto.Lit(riga.tipoPartita, TipoTesto),
                         contesto.Lit(riga.gruppo, TipoTesto),
                         contesto.Lit(riga.mastro, TipoTesto),
                         contesto.Lit(riga.conto, TipoTesto),
                         importoIn("SaldoIniziale"),
                         importoIn("ProgrDare"),
                         importoIn("ProgrAvere"),
                         data}
                 .join(QStringLiteral(", "))
           + u')';
}

// The statement that posts `righe`, all moving `colonna`, no key twice: the
// amount added to a stored row is the row's own literal for a single row,
// else the value the insert would have written (the same when the amount
// has no more decimals than the company's amounts).
QString Istruzione(const ContestoAzienda& contesto, const std::vector<const RigaProgressivi*>& righe,
                   const QString& colonna, const QString& data)
{
    QStringList valori;
    for (const RigaProgressivi* riga : righe) valori << ValoriRiga(contesto, *riga, data);
    const QString addendo = righe.size() == 1
                                ? contesto.Lit(QVariant::fromValue(MovimentoDi(*righe.front()).importo), TipoValuta)
                                : QStringLiteral("excluded.") + colonna;
    return QStringLiteral("INSERT INTO PdcProg (%1, SaldoIniziale, ProgrDare, ProgrAvere, UltAgg) VALUES ")
               .arg(QLatin1String(ChiavePdcProg))
           + valori.join(QStringLiteral(", "))
           + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET ").arg(QLatin1String(ChiavePdcProg)) + colonna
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
    const QString data = contesto.Lit(dataReg.isValid() ? QVariant(dataReg) : QVariant(), TipoData);
    // The rows in the order of their keys (a key's own in their order): the
    // statements take the accounts' rows in that one order whatever the
    // column each moves, so two registrations that move the same accounts
    // in opposite columns (an invoice and a credit note) never wait on each
    // other crosswise. Of a stretch of rows in that order that move one
    // column, the first row of every key goes in the first statements, in key
    // order, the second in the next ones (accounts already held), and so on,
    // so each key's rows add up in their order; when an amount of the stretch
    // has more decimals than the company's, its rows go one at a time, each
    // adding its own literal. The sums are those of the rows posted one at a
    // time in their order.
    std::vector<std::pair<QString, const RigaProgressivi*>> ordinate;
    ordinate.reserve(righe.size());
    for (const RigaProgressivi& riga : righe) ordinate.emplace_back(ChiaveDi(riga), &riga);
    std::stable_sort(ordinate.begin(), ordinate.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t da = 0; da < ordinate.size();) {
        const QString colonna = MovimentoDi(*ordinate[da].second).colonna;
        size_t a = da + 1;
        while (a < ordinate.size() && MovimentoDi(*ordinate[a].second).colonna == colonna) ++a;
        const bool insieme = std::all_of(ordinate.begin() + static_cast<std::ptrdiff_t>(da),
                                         ordinate.begin() + static_cast<std::ptrdiff_t>(a),
                                         [](const auto& riga) { return Arrotondato(riga.second->importo); });
        std::vector<std::vector<const RigaProgressivi*>> istruzioni;
        for (size_t i = da, volta = 0; i < a; ++i) {
            volta = insieme && i > da && ordinate[i].first == ordinate[i - 1].first ? volta + 1 : 0;
            if (!insieme || volta == istruzioni.size()) istruzioni.emplace_back();
            istruzioni[insieme ? volta : istruzioni.size() - 1].push_back(ordinate[i].second);
        }
        for (const std::vector<const RigaProgressivi*>& istruzione : istruzioni)
            for (size_t inizio = 0; inizio < istruzione.size(); inizio += RighePdcProgPerIstruzione) {
                const auto primo = istruzione.begin() + static_cast<std::ptrdiff_t>(inizio);
                const std::vector<const RigaProgressivi*> parte(
                    primo,
                    primo
                        + static_cast<std::ptrdiff_t>(std::min(RighePdcProgPerIstruzione, istruzione.size() - inizio)));
                contesto.db->Execute(contesto.connessione, Istruzione(contesto, parte, colonna, data));
            }
        da = a;
    }
}

void StornaPdcProg(const ContestoAzienda& contesto, const RigaProgressivi& riga)
{
    const Movimento m = MovimentoDi(riga);
    const QString storno = contesto.Lit(QVariant::fromValue(-m.importo), TipoValuta);
    const QString sql = QStringLiteral("UPDATE PdcProg SET ") + m.colonna + QStringLiteral(" = ")
                        + Somma(m.colonna, storno) + QStringLiteral(" WHERE Anno = ")
                        + contesto.Lit(riga.anno, TipoIntero) + QStringLiteral(" AND PartTipo = ")
                        + contesto.Lit(riga.tipoPartita, TipoTesto) + QStringLiteral(" AND CoPartGruppo = ")
                        + contesto.Lit(riga.gruppo, TipoTesto) + QStringLiteral(" AND CoPartMastro = ")
                        + contesto.Lit(riga.mastro, TipoTesto) + QStringLiteral(" AND CoPartConto = ")
                        + contesto.Lit(riga.conto, TipoTesto);
    contesto.db->Execute(contesto.connessione, sql);
}
