#include "engines/ledger/aggiornapdcprog.h"

#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/valorelegato.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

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

// A statement with its values bound: the same text for every registration
// that moves as many accounts with as many amounts in each column, which
// the database then keeps prepared.
struct IstruzioneLegata {
    QString sql;
    QList<QVariant> valori;
};

// An amount, as its literal writes it, typed by the statement itself: a
// bound text would not add to a number on every database.
QString Importo(IstruzioneLegata& istruzione, const Currency& importo)
{
    istruzione.valori.append(importo.toString());
    return QStringLiteral("CAST(? AS NUMERIC)");
}

// The value of a column after the key's amounts in it, each added and
// rounded in turn to the company's amount decimals, starting from `base`:
// the rows posted one at a time.
QString SommeInOrdine(IstruzioneLegata& istruzione, const QString& base, const QList<Currency>& importi)
{
    QString valore = base;
    for (const Currency& importo : importi)
        valore = QStringLiteral("ROUND(%1 + %2, %3)").arg(valore, Importo(istruzione, importo)).arg(giDecImportiDitta);
    return valore;
}

// The key of a row, bound as its literals write it.
void Chiave(IstruzioneLegata& istruzione, const RigaProgressivi& r)
{
    istruzione.valori << ValoreLegato(r.anno, TipoIntero) << ValoreLegato(r.tipoPartita, TipoTesto)
                      << ValoreLegato(r.gruppo, TipoTesto) << ValoreLegato(r.mastro, TipoTesto)
                      << ValoreLegato(r.conto, TipoTesto);
}

// The registration's date as its literal writes it: none for no date.
QVariant DataLegata(const QDate& data)
{
    if (!data.isValid() || data == UtilComuni::DataVuota()) return QVariant();
    if (data.year() < 1 || data.year() > 9999) Valori::FuoriIntervallo(data, QStringLiteral("AggiornaPdcProg"));
    return data;
}

// The statement that posts `conti`, no key twice: a missing row is inserted
// with the sums from 0 in the columns its rows move and 0 in the others;
// a stored one gets in each column the key moves the sums from its value,
// which the other columns keep.
IstruzioneLegata Istruzione(const std::vector<const ContoProgressivi*>& conti, const QVariant& data)
{
    IstruzioneLegata istruzione;
    QStringList righe;
    for (const ContoProgressivi* conto : conti) {
        Chiave(istruzione, *conto->riga);
        QStringList riga{QStringLiteral("?, ?, ?, ?, ?")};
        for (const QList<Currency>& importi : conto->importi)
            riga << (importi.isEmpty() ? QStringLiteral("0") : SommeInOrdine(istruzione, QStringLiteral("0"), importi));
        // No date goes as Null: a driver can bind a value without a type only as a binary.
        riga << (data.isNull() ? QStringLiteral("Null") : QStringLiteral("?"));
        if (!data.isNull()) istruzione.valori << data;
        righe << u'(' + riga.join(QStringLiteral(", ")) + u')';
    }
    QStringList assegna;
    for (size_t c = 0; c < std::size(ColonneProgressivi); ++c) {
        const QString colonna = QLatin1String(ColonneProgressivi[c]);
        const QString attuale = QStringLiteral("COALESCE(PdcProg.%1, 0)").arg(colonna);
        QStringList casi;
        for (const ContoProgressivi* conto : conti) {
            if (conto->importi[c].isEmpty()) continue;
            if (conti.size() == 1) {
                casi << SommeInOrdine(istruzione, attuale, conto->importi[c]);
                continue;
            }
            // The row the insert would have added names the key: its own
            // values, compared as the database compares the key.
            Chiave(istruzione, *conto->riga);
            QStringList uguali;
            for (const char* nome : ColonneChiave) uguali << QStringLiteral("excluded.%1 = ?").arg(QLatin1String(nome));
            casi << QStringLiteral("WHEN ") + uguali.join(QStringLiteral(" AND ")) + QStringLiteral(" THEN ")
                        + SommeInOrdine(istruzione, attuale, conto->importi[c]);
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
    istruzione.sql = QStringLiteral("INSERT INTO PdcProg (%1, %2, %3, %4, UltAgg) VALUES ")
                         .arg(QLatin1String(ChiavePdcProg), QLatin1String(ColonneProgressivi[0]),
                              QLatin1String(ColonneProgressivi[1]), QLatin1String(ColonneProgressivi[2]))
                     + righe.join(QStringLiteral(", "))
                     + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET ").arg(QLatin1String(ChiavePdcProg))
                     + assegna.join(QStringLiteral(", "));
    return istruzione;
}

}  // namespace

void AggiornaPdcProg(const ContestoAzienda& contesto, const std::vector<RigaProgressivi>& righe, const QDate& dataReg)
{
    const QVariant data = DataLegata(dataReg);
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
            const IstruzioneLegata legata = Istruzione(parte, data);
            contesto.db->EseguiConValori(contesto.connessione, legata.sql, legata.valori);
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
