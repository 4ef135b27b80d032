#include "engines/ledger/aggiornapdcprog.h"

#include "engines/ledger/anagrafichecontabili.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <iterator>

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

RigaProgressivi RigaProgressiviDi(const std::function<QVariant(const QString&)>& valore, const QString& tipoCausale)
{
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

RigaProgressivi RigaProgressiviDi(const RecDat& rd, const QString& nome, const QString& tipoCausale)
{
    return RigaProgressiviDi([&](const QString& colonna) { return rd.Value(nome, colonna); }, tipoCausale);
}

namespace {

constexpr const char* ChiavePdcProg = "Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto";
constexpr const char* ColonneProgressivi[] = {"SaldoIniziale", "ProgrDare", "ProgrAvere"};
const char* const ColonneChiave[] = {"Anno", "PartTipo", "CoPartGruppo", "CoPartMastro", "CoPartConto"};

// The key a row updates, as the database could compare it at its loosest.
QString ChiaveDi(const RigaProgressivi& riga)
{
    return QStringList{QString::number(riga.anno), riga.tipoPartita.trimmed(), riga.gruppo.trimmed(),
                       riga.mastro.trimmed(), riga.conto.trimmed()}
        .join(u'\x1f')
        .toUpper();
}

// The key exactly as the rows write it.
QString ChiaveEsatta(const RigaProgressivi& riga)
{
    return QStringList{QString::number(riga.anno), riga.tipoPartita, riga.gruppo, riga.mastro, riga.conto}.join(
        u'\x1f');
}

// The rows of a registration that post to one key, written the same: each
// column's amounts in the rows' order.
struct ContoProgressivi {
    QString chiave;                         // ChiaveDi
    const RigaProgressivi* riga = nullptr;  // the first row, whose key the statement writes
    QList<Currency> importi[std::size(ColonneProgressivi)];
};

// The value of `colonna` after the key's amounts in it, each added and
// rounded in turn to the company's amount decimals, starting from `base`:
// the rows posted one at a time.
QString SommeInOrdine(const ContestoAzienda& contesto, const QString& base, const QList<Currency>& importi)
{
    QString valore = base;
    for (const Currency& importo : importi)
        valore = QStringLiteral("ROUND(%1 + %2, %3)")
                     .arg(valore, contesto.Lit(QVariant::fromValue(importo), TipoValuta))
                     .arg(giDecImportiDitta);
    return valore;
}

// The statement that posts `conti`, no key twice: a missing row is inserted
// with the sums from 0 in the columns its rows move and 0 in the others;
// a stored one gets in each column the key moves the sums from its value,
// which the other columns keep.
QString Istruzione(const ContestoAzienda& contesto, const std::vector<const ContoProgressivi*>& conti,
                   const QString& data)
{
    QStringList valori;
    for (const ContoProgressivi* conto : conti) {
        const RigaProgressivi& r = *conto->riga;
        QStringList riga{contesto.Lit(r.anno, TipoIntero), contesto.Lit(r.tipoPartita, TipoTesto),
                         contesto.Lit(r.gruppo, TipoTesto), contesto.Lit(r.mastro, TipoTesto),
                         contesto.Lit(r.conto, TipoTesto)};
        for (const QList<Currency>& importi : conto->importi)
            riga << (importi.isEmpty() ? QStringLiteral("0") : SommeInOrdine(contesto, QStringLiteral("0"), importi));
        riga << data;
        valori << u'(' + riga.join(QStringLiteral(", ")) + u')';
    }
    QStringList assegna;
    for (size_t c = 0; c < std::size(ColonneProgressivi); ++c) {
        const QString colonna = QLatin1String(ColonneProgressivi[c]);
        const QString attuale = QStringLiteral("COALESCE(PdcProg.%1, 0)").arg(colonna);
        QStringList casi;
        for (const ContoProgressivi* conto : conti) {
            if (conto->importi[c].isEmpty()) continue;
            const QString somme = SommeInOrdine(contesto, attuale, conto->importi[c]);
            if (conti.size() == 1) {
                casi << somme;
                continue;
            }
            // The row the insert would have added names the key: its own
            // values, compared as the database compares the key.
            const RigaProgressivi& r = *conto->riga;
            const QString chiave[] = {contesto.Lit(r.anno, TipoIntero), contesto.Lit(r.tipoPartita, TipoTesto),
                                      contesto.Lit(r.gruppo, TipoTesto), contesto.Lit(r.mastro, TipoTesto),
                                      contesto.Lit(r.conto, TipoTesto)};
            QStringList uguali;
            for (size_t k = 0; k < std::size(ColonneChiave); ++k)
                uguali << QStringLiteral("excluded.%1 = %2").arg(QLatin1String(ColonneChiave[k]), chiave[k]);
            casi << QStringLiteral("WHEN ") + uguali.join(QStringLiteral(" AND ")) + QStringLiteral(" THEN ") + somme;
        }
        if (casi.isEmpty()) continue;
        assegna << colonna + QStringLiteral(" = ")
                       + (conti.size() == 1 ? casi.first()
                                            : QStringLiteral("CASE ") + casi.join(u' ')
                                                  + QStringLiteral(" ELSE PdcProg.%1 END").arg(colonna));
    }
    assegna << QStringLiteral(
        "UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg"
        " THEN excluded.UltAgg ELSE PdcProg.UltAgg END");
    return QStringLiteral("INSERT INTO PdcProg (%1, %2, %3, %4, UltAgg) VALUES ")
               .arg(QLatin1String(ChiavePdcProg), QLatin1String(ColonneProgressivi[0]),
                    QLatin1String(ColonneProgressivi[1]), QLatin1String(ColonneProgressivi[2]))
           + valori.join(QStringLiteral(", "))
           + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET ").arg(QLatin1String(ChiavePdcProg))
           + assegna.join(QStringLiteral(", "));
}

}  // namespace

void AggiornaPdcProg(const ContestoAzienda& contesto, const std::vector<RigaProgressivi>& righe, const QDate& dataReg)
{
    const QString data = contesto.Lit(dataReg.isValid() ? QVariant(dataReg) : QVariant(), TipoData);
    // The rows of each key written the same go together, each column's
    // amounts in the rows' order; the keys are taken in the order of their
    // loosest form, so that two registrations that move the same accounts
    // (an invoice and a credit note, in opposite columns) take their rows in
    // one order and never wait on each other crosswise. A statement holds
    // each key once: of keys that the database could take for one row
    // (written otherwise only in case or outer blanks), the first goes in the
    // first statements, the second in the next ones, and so on, each of at
    // most RighePdcProgPerIstruzione keys.
    std::vector<ContoProgressivi> conti;
    QHash<QString, size_t> perChiave;  // ChiaveEsatta -> index in `conti`
    for (const RigaProgressivi& riga : righe) {
        const QString esatta = ChiaveEsatta(riga);
        auto trovato = perChiave.constFind(esatta);
        if (trovato == perChiave.cend()) {
            trovato = perChiave.insert(esatta, conti.size());
            conti.push_back({ChiaveDi(riga), &riga, {}});
        }
        const Movimento m = MovimentoDi(riga);
        ContoProgressivi& conto = conti[*trovato];
        for (size_t c = 0; c < std::size(ColonneProgressivi); ++c)
            if (m.colonna == QLatin1String(ColonneProgressivi[c])) conto.importi[c].append(m.importo);
    }
    std::stable_sort(conti.begin(), conti.end(),
                     [](const ContoProgressivi& a, const ContoProgressivi& b) { return a.chiave < b.chiave; });
    std::vector<std::vector<const ContoProgressivi*>> istruzioni;
    for (size_t i = 0, volta = 0; i < conti.size(); ++i) {
        volta = i > 0 && conti[i].chiave == conti[i - 1].chiave ? volta + 1 : 0;
        if (volta == istruzioni.size()) istruzioni.emplace_back();
        istruzioni[volta].push_back(&conti[i]);
    }
    for (const std::vector<const ContoProgressivi*>& istruzione : istruzioni)
        for (size_t inizio = 0; inizio < istruzione.size(); inizio += RighePdcProgPerIstruzione) {
            const auto primo = istruzione.begin() + static_cast<std::ptrdiff_t>(inizio);
            const std::vector<const ContoProgressivi*> parte(
                primo,
                primo + static_cast<std::ptrdiff_t>(std::min(RighePdcProgPerIstruzione, istruzione.size() - inizio)));
            contesto.db->Execute(contesto.connessione, Istruzione(contesto, parte, data));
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
