/*
 * Gives the stock engine its access to the company database and parameters. Queries become rows
 * held in memory, keyed by bare column names without regard to case, and the typed readers turn
 * missing or Null values into neutral ones. The writing helpers join ready-made SQL literals, so
 * values must pass through the company's Lit before they get here. Parameters are asked of the
 * company's menu, and a thread-local store keeps them for as long as an outermost ParametriCorsa
 * lives.
 */
#include "engines/stock/datimag.h"

#include "frame/arith/livello_assente.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/data/valoridb.h"
#include "platform/menu/menuclient.h"
#include "platform/util/valori.h"

#include <QSet>
#include <QStringBuilder>

namespace Mag {

QVariant Val(const Riga& riga, const QString& colonna)
{
    return riga.value(NomeColonna(colonna));
}

double Num(const Riga& riga, const QString& colonna)
{
    return UtilComuni::ConvDouble(Val(riga, colonna));
}

QString Txt(const Riga& riga, const QString& colonna)
{
    const QVariant valore = Val(riga, colonna);
    return valore.isNull() ? QString() : valore.toString();
}

int Int(const Riga& riga, const QString& colonna)
{
    return UtilComuni::ConvIntero(Val(riga, colonna));
}

// A column the row lacks and a Null one give the same answer, so a misspelt name shows up as Null
// and not as an error.
bool Nullo(const Riga& riga, const QString& colonna)
{
    const QVariant valore = Val(riga, colonna);
    return !valore.isValid() || valore.isNull();
}

ColonneRiga ColonneDi(const RecDat& recDat, const QString& nome)
{
    ColonneRiga colonne;
    QSet<NomeColonna> viste;
    const QList<CampoTabella> campi = recDat.Fields(nome);
    colonne.reserve(campi.size());
    for (int i = 0; i < campi.size(); ++i) {
        const QString& nomeCampo = campi[i].nome;
        const qsizetype punto = nomeCampo.lastIndexOf(u'.');
        // The qualifier is cut off at the last dot, so "p.Qta" and "Qta" are the same key, and the
        // first one met keeps it.
        const NomeColonna chiave(punto < 0 ? nomeCampo : nomeCampo.mid(punto + 1));
        if (viste.contains(chiave)) continue;
        viste.insert(chiave);
        // The stored position is the one in the full result, not in this shorter list, because
        // skipped duplicates still take up a column.
        colonne.append({chiave, i});
    }
    return colonne;
}

// `colonne` must come from ColonneDi on a recordset with the same columns in the same order, since
// values are read by position. Passing it in saves working out the names again for each row of a
// loop.
Riga RigaCorrente(const RecDat& recDat, const QString& nome, const ColonneRiga& colonne)
{
    Riga riga;
    riga.reserve(colonne.size());
    for (const auto& [chiave, indice] : colonne) riga.insert(chiave, recDat.ValueNullAt(nome, indice));
    return riga;
}

Riga RigaCorrente(const RecDat& recDat, const QString& nome)
{
    return RigaCorrente(recDat, nome, ColonneDi(recDat, nome));
}

namespace {

// Reads forward through the data layer, which keeps the statement of each
// shape prepared: the engine reads one small row per lookup, many times per
// movement row, and needs neither positions nor updates. Dates come as
// dates, numbers as numbers; Null stays Null.
template <typename Riceve>
void Interroga(const ContestoAzienda& contesto, const QString& sql, Riceve riceve)
{
    // Rows are handed to `riceve` one at a time, and reading stops as soon as it returns false.
    Cursore cursore(*contesto.db, contesto.connessione, sql);
    const int colonne = cursore.NumeroColonne();
    // A name a join gives twice keeps its first column's value.
    QList<std::pair<int, NomeColonna>> prime;
    // The names are resolved once before the loop, so each row costs only the reading of its
    // values.
    prime.reserve(colonne);
    QSet<NomeColonna> viste;
    for (int i = 0; i < colonne; ++i) {
        const NomeColonna nome(cursore.NomeColonna(i).section(u'.', -1));
        if (!viste.contains(nome)) {
            viste.insert(nome);
            prime.append({i, nome});
        }
    }
    while (cursore.Avanza()) {
        Riga riga;
        riga.reserve(prime.size());
        for (const auto& [i, nome] : prime) riga.emplace(nome, cursore.Valore(i));
        if (!riceve(std::move(riga))) break;
    }
}

}  // namespace

QList<Riga> LeggiRighe(const ContestoAzienda& contesto, const QString& sql)
{
    QList<Riga> righe;
    Interroga(contesto, sql, [&](Riga riga) {
        righe.append(std::move(riga));
        return true;
    });
    return righe;
}

// Stops after one row without limiting the query itself, so an ORDER BY must decide which row is
// first when several match. An empty result gives no value, which differs from a row full of
// Nulls.
std::optional<Riga> LeggiRiga(const ContestoAzienda& contesto, const QString& sql)
{
    std::optional<Riga> prima;
    Interroga(contesto, sql, [&](Riga riga) {
        prima = std::move(riga);
        return false;
    });
    return prima;
}

// Splits one joined row by counting columns: with parts of 3 and 2 names, columns 0 to 2 go to the
// first and 3 to 4 to the second. The names must therefore follow the select list exactly, as they
// are not checked against it.
std::optional<QList<Riga>> LeggiRigaInParti(const ContestoAzienda& contesto, const QString& sql,
                                            const QList<QVariant>& valori, const QList<ParteRiga>& parti)
{
    const QList<QVariant> letta = contesto.db->LeggiRigaLetta(contesto.connessione, sql, valori);
    if (letta.isEmpty()) return std::nullopt;
    QList<Riga> righe;
    qsizetype colonna = 0;
    for (const ParteRiga& parte : parti) {
        Riga riga;
        riga.reserve(parte.nomi.size());
        for (const NomeColonna& nome : parte.nomi) {
            // When the result has fewer columns than names, the remaining parts are still
            // appended, so the list keeps one entry per part.
            if (colonna >= letta.size()) break;
            if (!riga.contains(nome)) riga.insert(nome, letta[colonna]);
            // Advances also for a repeated name that was not stored; otherwise the values after it
            // would fall under the wrong names.
            ++colonna;
        }
        righe.append(std::move(riga));
    }
    return righe;
}

QVariant TestoLegato(const QString& valore)
{
    // As ValoreSql writes a text: Null for no value, else the text, an empty one included.
    if (::Valori::Nullo(QVariant(valore))) return QVariant();
    // A null QString that passed the test above is bound as an empty one, because Qt can send a
    // null string to the database as Null.
    return valore.isNull() ? QVariant(QStringLiteral("")) : QVariant(valore);
}

long Esegui(const ContestoAzienda& contesto, const QString& sql)
{
    return contesto.db->Execute(contesto.connessione, sql);
}

// `condizione` goes in without the word Where and must not be empty, or the statement would be
// incomplete.
long Aggiorna(const ContestoAzienda& contesto, const QString& tabella, const CampiLetterali& valori,
              const QString& condizione)
{
    // With nothing to set, the statement would not be valid SQL; 0 records is the right answer and
    // the database is not called.
    if (valori.isEmpty()) return 0;
    QString sql;
    sql.reserve(200 + condizione.size());
    sql += QStringLiteral("Update ") % tabella % QStringLiteral(" Set ");
    for (qsizetype i = 0; i < valori.size(); ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += valori[i].first % QStringLiteral(" = ") % valori[i].second;
    }
    sql += QStringLiteral(" Where ") % condizione;
    return Esegui(contesto, sql);
}

long Inserisci(const ContestoAzienda& contesto, const QString& tabella, const CampiLetterali& valori)
{
    QStringList colonne;
    QStringList letterali;
    // One loop fills both lists, which keeps each literal at the position of its column.
    for (const auto& [colonna, letterale] : valori) {
        colonne << colonna;
        letterali << letterale;
    }
    return Esegui(contesto, QStringLiteral("Insert into ") + tabella + QStringLiteral(" (")
                                + colonne.join(QStringLiteral(", ")) + QStringLiteral(") Values (")
                                + letterali.join(QStringLiteral(", ")) + u')');
}

bool Uguale(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
bool Uguale(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

double Arr(double valore, int decimali)
{
    // The helper takes the position with the opposite sign: 2 decimals are passed as -2.
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
}

// The parameters a run read, and the menu they were read from.
struct ParametriCorsa::Letti {
    MenuClient* menu = nullptr;
    QHash<QString, QString> valori;
};

namespace {

// The parameters already read by the run in progress; null outside a run.
thread_local ParametriCorsa::Letti* parametriLetti = nullptr;

}  // namespace

ParametriCorsa::ParametriCorsa(const ContestoAzienda& contesto)
{
    // A run is already open on this thread, so this object stays without a store of its own. That
    // holds also when its menu is another one: Parametro then reads directly and keeps nothing.
    if (parametriLetti) return;
    m_letti = std::make_unique<Letti>();
    m_letti->menu = contesto.menu;
    parametriLetti = m_letti.get();
}

// Defined here, where Letti is complete, as the unique_ptr member requires. Only the object that
// opened the store clears the pointer, so the end of a nested run leaves the outer one's
// parameters in place. It must be destroyed on the thread that created it, since the pointer is
// thread-local.
ParametriCorsa::~ParametriCorsa()
{
    if (m_letti) parametriLetti = nullptr;
}

QString Parametro(const ContestoAzienda& contesto, const QString& chiave)
{
    // Kept only for the menu the run reads from: another company's parameters are asked of its own menu.
    QHash<QString, QString>* letti =
        parametriLetti && parametriLetti->menu == contesto.menu ? &parametriLetti->valori : nullptr;
    if (letti) {
        const auto letto = letti->constFind(chiave);
        if (letto != letti->constEnd()) return *letto;
    }
    QString testo;
    if (contesto.menu) {
        const QVariant valore = contesto.menu->LeggiPar(chiave, QString());
        if (!valore.isNull()) testo = valore.toString();
    }
    // An absent parameter is stored too, as empty text, so the menu is not asked for it again
    // during the run.
    if (letti) letti->insert(chiave, testo);
    return testo;
}

// Starts with And, so it must follow a condition. A missing level is compared as the marker text,
// because in SQL an equality with Null matches no row.
QString Livelli::Filtro(const ContestoAzienda& contesto, const QString& prefisso) const
{
    return QLatin1String(" And ") % prefisso % QLatin1String("Livello1 = ") % contesto.Lit(l1, TipoTesto)
           % QLatin1String(" And ") % prefisso % QLatin1String("Livello2 = ") % contesto.Lit(l2, TipoTesto);
}

Livelli LivelliCerca(const ContestoAzienda& contesto, int livelli, const QVariant& livello1, const QVariant& livello2,
                     bool nessuno, bool tutti)
{
    const bool taglie = Uguale(Parametro(contesto, QStringLiteral("Mag.GesTaglie")), "S");
    auto scegli = [&](const QVariant& livello, int n) {
        // `nessuno` prevails over `tutti`. With levels managed, both given and `livelli` 1, the
        // first is used and the second becomes the absent marker; with `tutti` both are used
        // whatever the count.
        const bool usa = taglie && livello.isValid() && !livello.isNull() && !nessuno && (tutti || livelli >= n);
        return usa ? livello.toString() : gsLivelloAssente;
    };
    return {scegli(livello1, 1), scegli(livello2, 2)};
}

// Has no leading And, unlike Filtro, so it can open a Where. For year 2024, number 15 and table T
// it gives "T.Anno = 2024 AND T.NumReg = 15".
QString ChiaveMov(const ContestoAzienda& contesto, int anno, long numReg, const QString& tabella)
{
    const QString prefisso = tabella.isEmpty() ? QString() : tabella + u'.';
    return prefisso % QLatin1String("Anno = ") % contesto.Lit(anno, TipoIntero) % QLatin1String(" AND ") % prefisso
           % QLatin1String("NumReg = ") % contesto.Lit(static_cast<qlonglong>(numReg), TipoLungo);
}

}  // namespace Mag
