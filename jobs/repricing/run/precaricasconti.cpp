#include "jobs/repricing/run/precaricasconti.h"

#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QSet>
#include <optional>

namespace {

// The rows of values of one statement, a lookup's key levels each: always as
// many, the last ones filled with rows that match nothing, so that every block
// has the same statement with other values. On a server, where each block
// reads the small discount tables whole, few large blocks; on SQLite, which
// keeps the statement prepared for the run, a smaller one.
qsizetype RighePerIstruzione(Dialetto dialetto)
{
    return dialetto == Dialetto::Sqlite ? 512 : 2048;
}

struct Lettura {
    QByteArray chiave;  // of the row's own statement, under which the answer is kept
    QList<LivelloSconto> livelli;
};

// What the lookup reads: the table, its first columns and whether Tipo and DaQuantita take part.
struct Tabella {
    QString nome;
    const QStringList& colonne;
    bool confrontaTipo;
    bool conQuantita;
    qsizetype righe;  // rows of values of a block
};

// A key that is a text without value binds differently from its literal: such lookups stay with the rows.
bool ChiaviDiTesto(const QList<LivelloSconto>& livelli)
{
    for (const LivelloSconto& livello : livelli)
        for (const QVariant& chiave : livello.chiavi)
            if (chiave.userType() == QMetaType::QString && chiave.toString().isNull()) return false;
    return true;
}

QString Letterale(const QVariant& valore)
{
    return UtilComuni::ValoreSql(valore, valore.userType() == QMetaType::Double ? TipoDouble : TipoTesto);
}

QString SqlBlocco(const Tabella& t, const QList<Lettura>& blocco)
{
    QString valori;
    qsizetype righe = 0;
    const auto riga = [&](qsizetype lettura, int numero, const QList<QVariant>& chiavi) {
        if (!valori.isEmpty()) valori += QStringLiteral(", ");
        valori += u'(' + UtilComuni::ValoreSql(qlonglong(lettura), TipoLungo) + QStringLiteral(", ")
                  + UtilComuni::ValoreSql(numero, TipoIntero);
        for (const QVariant& chiave : chiavi) valori += QStringLiteral(", ") + Letterale(chiave);
        valori += u')';
        ++righe;
    };
    for (qsizetype i = 0; i < blocco.size(); ++i)
        for (const LivelloSconto& livello : blocco[i].livelli) riga(i, livello.numero, livello.chiavi);
    // The rows that fill the block answer a lookup past its last one, which is not read.
    QList<QVariant> vuota(t.confrontaTipo ? 8 : 7, QVariant(QStringLiteral("")));
    if (t.conQuantita) vuota.append(0.0);
    while (righe < t.righe) riga(blocco.size(), 0, vuota);
    QString sql = QStringLiteral("SELECT v.column1 AS Lettura, v.column2 AS Ord");
    for (const QString& colonna : t.colonne) sql += QStringLiteral(", s.") + colonna;
    if (t.conQuantita) sql += QStringLiteral(", s.DaQuantita");
    sql += QStringLiteral(" FROM (VALUES ") + valori + QStringLiteral(") AS v INNER JOIN ") + t.nome
           + QStringLiteral(" s ON ");
    // The table's column stands first in each comparison, so that its collation decides it.
    QStringList chiavi{QStringLiteral("Articolo"), QStringLiteral("Gruppo"), QStringLiteral("Mastro"),
                       QStringLiteral("Conto")};
    if (t.confrontaTipo) chiavi << QStringLiteral("Tipo");
    chiavi << QStringLiteral("ArtGruppo") << QStringLiteral("ArtSottoGru") << QStringLiteral("Categoria");
    int colonna = 3;
    for (const QString& chiave : chiavi) {
        if (colonna > 3) sql += QStringLiteral(" AND ");
        sql += QStringLiteral("s.%1 = v.column%2").arg(chiave).arg(colonna++);
    }
    if (t.conQuantita) sql += QStringLiteral(" AND s.DaQuantita <= v.column%1").arg(colonna);
    return sql;
}

// The row that applies to each lookup of the block, as its own statement would give it first:
// the chosen columns, then Ord and, with a quantity, DaQuantita.
void LeggiBlocco(LetturaAnagrafiche& lettura, DbAzienda& db, const QString& conn, const Tabella& t,
                 const QList<Lettura>& blocco)
{
    struct Scelta {
        int ordine;
        double daQuantita;
        QVariantList riga;
    };
    std::vector<std::optional<Scelta>> scelte(blocco.size());
    RecDat rec;
    const QString rs = rec.Open(db, conn, QString(), SqlBlocco(t, blocco), false, RsSolaLettura);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        const qsizetype i = UtilComuni::ConvNumero(rec.Value(rs, QStringLiteral("Lettura")));
        if (i < 0 || i >= blocco.size()) continue;
        const int ordine = UtilComuni::ConvIntero(rec.Value(rs, QStringLiteral("Ord")));
        const double daQuantita =
            t.conQuantita ? UtilComuni::ConvDouble(rec.Value(rs, QStringLiteral("DaQuantita"))) : 0;
        std::optional<Scelta>& scelta = scelte[size_t(i)];
        if (scelta && (scelta->ordine < ordine || (scelta->ordine == ordine && scelta->daQuantita >= daQuantita)))
            continue;
        QVariantList riga;
        for (const QString& colonna : t.colonne) riga.append(rec.Value(rs, colonna));
        riga.append(ordine);
        if (t.conQuantita) riga.append(daQuantita);
        scelta = Scelta{ordine, daQuantita, std::move(riga)};
    }
    rec.Close(rs);
    for (qsizetype i = 0; i < blocco.size(); ++i) {
        const std::optional<Scelta>& scelta = scelte[size_t(i)];
        lettura.Ricorda(blocco[i].chiave, scelta ? std::optional<QVariantList>(scelta->riga) : std::nullopt);
    }
}

void Precarica(LetturaAnagrafiche& lettura, DbAzienda& db, const QString& conn, const Tabella& t,
               const QList<Lettura>& letture)
{
    qsizetype primo = 0;
    while (primo < letture.size()) {
        qsizetype fine = primo;
        qsizetype righe = 0;
        while (fine < letture.size() && righe + letture[fine].livelli.size() <= t.righe)
            righe += letture[fine++].livelli.size();
        const QList<Lettura> blocco = letture.mid(primo, fine - primo);
        primo = fine;
        try {
            LeggiBlocco(lettura, db, conn, t, blocco);
        } catch (const ErroreRuntime&) {
            // The rows read these lookups one at a time and report what fails there.
        }
    }
}

}  // namespace

void PrecaricaSconti(LetturaAnagrafiche& lettura, DbAzienda& db, const QString& conn, Dialetto dialetto,
                     const QList<RigaSconti>& righe, bool scontoQta)
{
    QList<Lettura> quantita;
    QList<Lettura> tabella;
    QSet<QByteArray> viste;
    const auto aggiungi = [&](QList<Lettura>& letture, const SqlConValori& sql, QList<LivelloSconto> livelli) {
        QByteArray chiave = LetturaAnagrafiche::Chiave(sql.sql, sql.valori);
        if (viste.contains(chiave) || livelli.isEmpty() || !ChiaviDiTesto(livelli) || lettura.Conosce(chiave)) return;
        viste.insert(chiave);
        letture.append({std::move(chiave), std::move(livelli)});
    };
    for (const RigaSconti& riga : righe) {
        if (scontoQta && riga.quantita > 0)
            aggiungi(quantita, SqlScontiQta(dialetto, riga.chiavi, riga.quantita),
                     LivelliScontoPrior(false, riga.chiavi, riga.quantita));
        if (!UtilComuni::Vuoto(riga.chiavi.conto))
            aggiungi(tabella, SqlScontiTab(dialetto, riga.chiavi), LivelliScontoPrior(true, riga.chiavi, -1));
    }
    const qsizetype perBlocco = RighePerIstruzione(dialetto);
    Precarica(lettura, db, conn, Tabella{QStringLiteral("ScoQua"), ColonneScontiQta(), false, true, perBlocco},
              quantita);
    Precarica(lettura, db, conn, Tabella{QStringLiteral("Sconti"), ColonneScontiTab(), true, false, perBlocco},
              tabella);
}
