#include "platform/data/scritturarinviata.h"

#include "platform/data/catalogo.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/istruzioniriga.h"
#include "platform/data/righejson.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Rows of one statement at most: PostgreSQL binds up to 65535 values.
constexpr qsizetype kMassimoRighe = 256;
constexpr qsizetype kMassimoValori = 30000;

// Changes of one table with the same columns, each to a row of its own.
struct Gruppo {
    const Tabella* tabella = nullptr;
    QList<int> colonne;
    QList<const ScritturaRinviata*> righe;
};

QList<QVariant> Chiave(const ScritturaRinviata& scrittura)
{
    return scrittura.valori.mid(scrittura.colonne.size());
}

bool HaRiga(const Gruppo& gruppo, const QList<QVariant>& chiave)
{
    return std::any_of(gruppo.righe.cbegin(), gruppo.righe.cend(),
                       [&](const ScritturaRinviata* s) { return Chiave(*s) == chiave; });
}

// The changes in statements of groups, with the result of the list in
// turn: within one statement no two changes write the same row, so that
// each group, and each statement, can write its rows at once; a change
// whose row the statement in hand already writes starts the next one.
QList<QList<Gruppo>> Raggruppa(const QList<ScritturaRinviata>& scritture)
{
    QList<QList<Gruppo>> istruzioni;
    qsizetype valoriIstruzione = 0;
    for (const ScritturaRinviata& scrittura : scritture) {
        const QList<QVariant> chiave = Chiave(scrittura);
        const qsizetype valori = scrittura.valori.size();
        const bool nuova = istruzioni.isEmpty() || valoriIstruzione + valori > kMassimoValori
                           || std::any_of(istruzioni.last().cbegin(), istruzioni.last().cend(), [&](const Gruppo& g) {
                                  return g.tabella == scrittura.tabella.get() && HaRiga(g, chiave);
                              });
        if (nuova) {
            istruzioni.append(QList<Gruppo>());
            valoriIstruzione = 0;
        }
        QList<Gruppo>& gruppi = istruzioni.last();
        const auto gruppo = std::find_if(gruppi.begin(), gruppi.end(), [&](const Gruppo& g) {
            return g.tabella == scrittura.tabella.get() && g.colonne == scrittura.colonne
                   && g.righe.size() < kMassimoRighe;
        });
        if (gruppo != gruppi.end())
            gruppo->righe.append(&scrittura);
        else
            gruppi.append({scrittura.tabella.get(), scrittura.colonne, {&scrittura}});
        valoriIstruzione += valori;
    }
    return istruzioni;
}

QString TipoSql(Memoria memoria)
{
    switch (memoria) {
    case Memoria::Intero: return QStringLiteral("bigint");
    case Memoria::Reale: return QStringLiteral("double precision");
    case Memoria::Decimale: return QStringLiteral("numeric");
    case Memoria::Data: return QStringLiteral("date");
    case Memoria::DataOra: return QStringLiteral("timestamp");
    case Memoria::Booleano: return QStringLiteral("boolean");
    case Memoria::Testo: break;
    }
    return QStringLiteral("text");
}

// UPDATE t SET c = v.v0, ... FROM (VALUES (...), ...) AS v(v0, ..., k0, ...) WHERE t.k = v.k0 AND ...,
// every value cast to its column's type: the rows of a VALUES list have no
// type of their own.
QString AggiornaRighe(const Tabella& tabella, const QList<int>& colonne, qsizetype righe)
{
    const Dialetto pg = Dialetto::Postgres;
    const QString nome = SqlDialetto::Identificatore(pg, tabella.nome);
    QList<int> tutte = colonne;
    tutte.append(tabella.chiave);
    QString riga = QStringLiteral("(");
    for (qsizetype i = 0; i < tutte.size(); ++i) {
        if (i > 0) riga += QLatin1String(", ");
        riga += QLatin1String("CAST(? AS ") + TipoSql(tabella.colonne[tutte[i]].tipo.memoria) + u')';
    }
    riga += u')';
    QString sql = QLatin1String("UPDATE ") + nome + QLatin1String(" SET ");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        if (i > 0) sql += QLatin1String(", ");
        sql += SqlDialetto::Identificatore(pg, tabella.colonne[colonne[i]].nome) + QLatin1String(" = v.v")
               + QString::number(i);
    }
    sql += QLatin1String(" FROM (VALUES ");
    for (qsizetype r = 0; r < righe; ++r) {
        if (r > 0) sql += QLatin1String(", ");
        sql += riga;
    }
    sql += QLatin1String(") AS v(");
    for (qsizetype i = 0; i < colonne.size(); ++i) sql += QLatin1String("v") + QString::number(i) + u',';
    for (qsizetype k = 0; k < tabella.chiave.size(); ++k)
        sql += (k > 0 ? QLatin1String(",k") : QLatin1String("k")) + QString::number(k);
    sql += QLatin1String(") WHERE ");
    for (qsizetype k = 0; k < tabella.chiave.size(); ++k) {
        if (k > 0) sql += QLatin1String(" AND ");
        sql += nome + u'.' + SqlDialetto::Identificatore(pg, tabella.colonne[tabella.chiave[k]].nome)
               + QLatin1String(" = v.k") + QString::number(k);
    }
    return sql;
}

}  // namespace

void RigaNonPiuPresente(const QString& tabella)
{
    throw ErroreRuntime(
        ErroriDb::RecordEliminato,
        QStringLiteral("La riga della tabella %1 non c'è più: è stata eliminata o cambiata da un altro utente.")
            .arg(tabella),
        QStringLiteral("RecDat"));
}

namespace {

// The INSERT of `righe` rows that all write `colonne`, built once and kept
// for the next rows of the table: a run writes rows of the same tables with
// the same columns for every document. The table is held by its entry, so
// that its address names it as long as the entry stands.
QString InserisciUguali(Dialetto dialetto, const std::shared_ptr<const Tabella>& tabella, const QList<int>& colonne,
                        qsizetype righe)
{
    struct Voce {
        std::shared_ptr<const Tabella> tabella;
        Dialetto dialetto;
        QList<int> colonne;
        qsizetype righe;
        QString sql;
    };
    thread_local std::vector<Voce> voci;
    for (const Voce& v : voci) {
        if (v.tabella == tabella && v.dialetto == dialetto && v.righe == righe && v.colonne == colonne) return v.sql;
    }
    constexpr size_t Massimo = 64;
    if (voci.size() >= Massimo) voci.clear();
    QString sql = IstruzioniRiga::InserisciRighe(dialetto, *tabella, colonne, QList<QList<int>>(righe, colonne));
    voci.push_back({tabella, dialetto, colonne, righe, std::move(sql)});
    return voci.back().sql;
}

// INSERT INTO t (c0, c1, ...) SELECT CAST(r->>0 AS type0), CAST(r->>1 AS
// type1), ... FROM jsonb_array_elements(?) AS r: rows that write the same
// columns, bound as one JSON text (RigheJson) that the server takes apart,
// each value as the text of its place in its row, typed as its column
// stores it. As jsonb the text is read once; as json each value's place
// would be sought by reading its row again. Built once and kept, as
// InserisciUguali keeps its statements.
QString InserisciDaJson(const std::shared_ptr<const Tabella>& tabella, const QList<int>& colonne)
{
    struct Voce {
        std::shared_ptr<const Tabella> tabella;
        QList<int> colonne;
        QString sql;
    };
    thread_local std::vector<Voce> voci;
    for (const Voce& v : voci) {
        if (v.tabella == tabella && v.colonne == colonne) return v.sql;
    }
    constexpr size_t Massimo = 64;
    if (voci.size() >= Massimo) voci.clear();
    const Dialetto pg = Dialetto::Postgres;
    QString sql = QLatin1String("INSERT INTO ") + SqlDialetto::Identificatore(pg, tabella->nome) + QLatin1String(" (");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        if (i > 0) sql += QLatin1String(", ");
        SqlDialetto::AggiungiIdentificatore(sql, pg, tabella->colonne[colonne[i]].nome);
    }
    sql += QLatin1String(") SELECT ");
    for (qsizetype i = 0; i < colonne.size(); ++i)
        sql += (i > 0 ? QLatin1String(", CAST(r->>") : QLatin1String("CAST(r->>")) + QString::number(i)
               + QLatin1String(" AS ") + TipoSql(tabella->colonne[colonne[i]].tipo.memoria) + u')';
    sql += QLatin1String(" FROM jsonb_array_elements(?) AS r");
    voci.push_back({tabella, colonne, std::move(sql)});
    return voci.back().sql;
}

// Runs of one statement at most: each is an INSERT of its own in the text.
constexpr qsizetype kMassimoTratti = 8;

struct Istruzione {
    QString sql;
    QList<QVariant> valori;
};

// On PostgreSQL the new rows from `da` to `a` of one table, each run of
// rows that write the same columns as one JSON value: the client's layers
// bind one value for a run instead of one a column of every row, at a cost
// of their own for each. The runs go in one statement, the INSERT of each
// but the last in a WITH before it. None where the rows make too many runs
// or hold a value JSON does not carry as bound.
std::optional<Istruzione> InserimentoJson(const QList<ScritturaRinviata>& nuove, qsizetype da, qsizetype a)
{
    QList<QString> inserimenti;
    Istruzione istruzione;
    for (qsizetype inizio = da; inizio < a;) {
        qsizetype fine = inizio + 1;
        while (fine < a && nuove[fine].colonne == nuove[inizio].colonne) ++fine;
        if (inserimenti.size() == kMassimoTratti) return std::nullopt;
        QList<QVariant> valori;
        for (qsizetype r = inizio; r < fine; ++r) valori.append(nuove[r].valori);
        std::optional<QString> json = RigheJson(valori, nuove[inizio].colonne.size());
        if (!json) return std::nullopt;
        istruzione.valori.append(std::move(*json));
        inserimenti.append(InserisciDaJson(nuove[da].tabella, nuove[inizio].colonne));
        inizio = fine;
    }
    for (qsizetype i = 0; i + 1 < inserimenti.size(); ++i)
        istruzione.sql += (i > 0 ? QLatin1String(", cardello_json") : QLatin1String("WITH cardello_json"))
                          + QString::number(i) + QLatin1String(" AS (") + inserimenti[i] + u')';
    if (!istruzione.sql.isEmpty()) istruzione.sql += u' ';
    istruzione.sql += inserimenti.last();
    return istruzione;
}

// New rows one after the other of one table in INSERTs of many rows: on
// PostgreSQL whatever columns each writes, elsewhere those with the same
// columns.
void Inserisci(DbAzienda& db, const QString& conn, Dialetto dialetto, const QList<ScritturaRinviata>& nuove)
{
    const bool miste = dialetto == Dialetto::Postgres;
    for (qsizetype da = 0; da < nuove.size();) {
        const ScritturaRinviata& prima = nuove[da];
        qsizetype a = da + 1;
        qsizetype valori = prima.valori.size();
        QList<int> colonne = prima.colonne;
        if (!prima.colonne.isEmpty()) {
            while (a < nuove.size() && nuove[a].tabella == prima.tabella
                   && (miste ? !nuove[a].colonne.isEmpty() : nuove[a].colonne == prima.colonne)
                   && a - da < kMassimoRighe && valori + nuove[a].valori.size() <= kMassimoValori) {
                for (int c : nuove[a].colonne)
                    if (!colonne.contains(c)) colonne.append(c);
                valori += nuove[a].valori.size();
                ++a;
            }
        }
        if (miste) {
            if (const std::optional<Istruzione> json = InserimentoJson(nuove, da, a)) {
                db.EseguiConValori(conn, json->sql, json->valori);
                da = a;
                continue;
            }
        }
        QList<QList<int>> scritte;
        QList<QVariant> legati;
        legati.reserve(valori);
        bool uguali = true;
        for (qsizetype r = da; r < a; ++r) {
            const ScritturaRinviata& riga = nuove[r];
            scritte.append(riga.colonne);
            if (riga.colonne == colonne) {
                legati.append(riga.valori);
                continue;
            }
            uguali = false;
            // The row's values in the statement's order of the columns.
            for (int c : colonne) {
                const qsizetype i = riga.colonne.indexOf(c);
                if (i >= 0) legati.append(riga.valori[i]);
            }
        }
        if (uguali)
            db.EseguiConValori(conn, InserisciUguali(dialetto, prima.tabella, colonne, a - da), legati);
        else
            db.EseguiConValori(conn, IstruzioniRiga::InserisciRighe(dialetto, *prima.tabella, colonne, scritte),
                               legati);
        da = a;
    }
}

void Aggiorna(DbAzienda& db, const QString& conn, Dialetto dialetto, const QList<ScritturaRinviata>& scritture)
{
    if (dialetto != Dialetto::Postgres) {
        for (const ScritturaRinviata& s : scritture) {
            if (db.EseguiConValori(conn, IstruzioniRiga::Aggiorna(dialetto, *s.tabella, s.colonne), s.valori) == 0)
                RigaNonPiuPresente(s.tabella->nome);
        }
        return;
    }
    for (const QList<Gruppo>& gruppi : Raggruppa(scritture)) {
        QList<QVariant> valori;
        for (const Gruppo& gruppo : gruppi)
            for (const ScritturaRinviata* s : gruppo.righe) valori.append(s->valori);
        if (gruppi.size() == 1) {
            const Gruppo& gruppo = gruppi.first();
            const long n =
                db.EseguiConValori(conn, AggiornaRighe(*gruppo.tabella, gruppo.colonne, gruppo.righe.size()), valori);
            if (n < gruppo.righe.size()) RigaNonPiuPresente(gruppo.tabella->nome);
            continue;
        }
        // Several groups in one statement, each an UPDATE of its own, with the rows each wrote.
        QString sql = QStringLiteral("WITH ");
        QString conteggi;
        for (qsizetype g = 0; g < gruppi.size(); ++g) {
            const QString nome = QStringLiteral("s") + QString::number(g);
            sql += (g > 0 ? QStringLiteral(", ") : QString()) + nome + QStringLiteral(" AS (")
                   + AggiornaRighe(*gruppi[g].tabella, gruppi[g].colonne, gruppi[g].righe.size())
                   + QStringLiteral(" RETURNING 1)");
            conteggi +=
                (g > 0 ? QStringLiteral(", ") : QString()) + QStringLiteral("(SELECT COUNT(*) FROM ") + nome + u')';
        }
        const QList<QVariant> scritte =
            db.LeggiRigaConValori(conn, sql + QStringLiteral(" SELECT ") + conteggi, valori);
        for (qsizetype g = 0; g < gruppi.size(); ++g) {
            if (g >= scritte.size() || scritte[g].toLongLong() < gruppi[g].righe.size())
                RigaNonPiuPresente(gruppi[g].tabella->nome);
        }
    }
}

}  // namespace

void EseguiScrittureRinviate(DbAzienda& db, const QString& conn, const QList<ScritturaRinviata>& scritture)
{
    const Dialetto dialetto = db.DialettoConn(conn);
    // The list in runs of new rows and of changes, each run in its turn.
    for (qsizetype da = 0; da < scritture.size();) {
        qsizetype a = da + 1;
        while (a < scritture.size() && scritture[a].nuova == scritture[da].nuova) ++a;
        const QList<ScritturaRinviata> tratto = scritture.mid(da, a - da);
        if (scritture[da].nuova)
            Inserisci(db, conn, dialetto, tratto);
        else
            Aggiorna(db, conn, dialetto, tratto);
        da = a;
    }
}
