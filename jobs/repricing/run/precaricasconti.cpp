#include "jobs/repricing/run/precaricasconti.h"

#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace {

// The rows of values of one statement at most, a set of key levels each. On
// SQLite always as many, the last ones filled with rows that match nothing, so
// that every block has the same statement with other values, kept prepared
// for the run; on a server, where each block reads the small discount tables
// whole, few large blocks, and no filling: the statement is not kept there.
qsizetype RighePerIstruzione(Dialetto dialetto)
{
    return dialetto == Dialetto::Sqlite ? 512 : 2048;
}

struct Lettura {
    QByteArray chiave;  // of the row's own statement, under which the answer is kept
    QList<LivelloSconto> livelli;
};

// What the lookup reads: the table, its first columns and whether Tipo and DaQuantita take part.
struct TabellaSconti {
    QString nome;
    const QStringList& colonne;
    bool confrontaTipo;
    bool conQuantita;
    qsizetype righe;  // rows of values of a block at most
    bool riempi;      // every block has `righe` rows
};

// A key that is a text without value binds differently from its literal: such lookups stay with the rows.
bool ChiaviDiTesto(const QList<LivelloSconto>& livelli)
{
    for (const LivelloSconto& livello : livelli)
        for (const QVariant& chiave : livello.chiavi)
            if (chiave.userType() == QMetaType::QString && chiave.toString().isNull()) return false;
    return true;
}

// The kind of literal of a key: the quantity is a number, every other key a text.
int TipoChiave(const QVariant& valore)
{
    return valore.userType() == QMetaType::Double ? TipoDouble : TipoTesto;
}

// The keys a level compares with the table's columns, without its quantity.
qsizetype ChiaviDiConfronto(const TabellaSconti& t)
{
    return t.confrontaTipo ? 8 : 7;
}

// The key levels of a block, each set of keys once, however many lookups
// share it (the group and category levels are shared by most of a page, and
// a row's levels by its other quantities): the statement joins each set with
// the table once, and the quantity of a lookup is compared here.
struct Livelli {
    QList<QStringList> insiemi;  // the literals of each distinct set of keys
    // For each lookup of the block: its quantity and, for each level, its number and set.
    struct DellaLettura {
        double quantita = 0;
        QList<std::pair<int, qsizetype>> livelli;
    };
    QList<DellaLettura> letture;
};

Livelli Raccogli(const ContestoAzienda& contesto, const TabellaSconti& t, const QList<Lettura>& blocco)
{
    Livelli livelli;
    QHash<QStringList, qsizetype> numeri;
    const qsizetype confronti = ChiaviDiConfronto(t);
    for (const Lettura& lettura : blocco) {
        Livelli::DellaLettura della;
        for (const LivelloSconto& livello : lettura.livelli) {
            QStringList insieme;
            for (qsizetype i = 0; i < confronti; ++i) {
                const QVariant chiave = livello.chiavi.value(i);
                insieme.append(contesto.Lit(chiave, TipoChiave(chiave)));
            }
            if (t.conQuantita) della.quantita = UtilComuni::ConvDouble(livello.chiavi.value(confronti));
            auto numero = numeri.constFind(insieme);
            if (numero == numeri.constEnd()) {
                numero = numeri.insert(insieme, livelli.insiemi.size());
                livelli.insiemi.append(insieme);
            }
            della.livelli.append({livello.numero, *numero});
        }
        livelli.letture.append(della);
    }
    return livelli;
}

QString SqlBloccoSconti(const ContestoAzienda& contesto, const TabellaSconti& t, const Livelli& livelli)
{
    QString valori;
    const auto riga = [&](qsizetype numero, const QStringList& insieme) {
        if (!valori.isEmpty()) valori += QStringLiteral(", ");
        valori += u'(' + contesto.Lit(qlonglong(numero), TipoLungo);
        for (const QString& chiave : insieme) valori += QStringLiteral(", ") + chiave;
        valori += u')';
    };
    for (qsizetype i = 0; i < livelli.insiemi.size(); ++i) riga(i, livelli.insiemi[i]);
    // The rows that fill the block answer a set past the last one, which is not read.
    if (t.riempi) {
        const QStringList vuoto(ChiaviDiConfronto(t), contesto.Lit(QStringLiteral(""), TipoTesto));
        for (qsizetype i = livelli.insiemi.size(); i < t.righe; ++i) riga(livelli.insiemi.size(), vuoto);
    }
    QString sql = QStringLiteral("SELECT v.column1 AS Insieme");
    for (const QString& colonna : t.colonne) sql += QStringLiteral(", s.") + colonna;
    if (t.conQuantita) sql += QStringLiteral(", s.DaQuantita");
    sql += QStringLiteral(" FROM (VALUES ") + valori + QStringLiteral(") AS v INNER JOIN ") + t.nome
           + QStringLiteral(" s ON ");
    // The table's column stands first in each comparison, so that its collation decides it.
    QStringList chiavi{QStringLiteral("Articolo"), QStringLiteral("Gruppo"), QStringLiteral("Mastro"),
                       QStringLiteral("Conto")};
    if (t.confrontaTipo) chiavi << QStringLiteral("Tipo");
    chiavi << QStringLiteral("ArtGruppo") << QStringLiteral("ArtSottoGru") << QStringLiteral("Categoria");
    int colonna = 2;
    for (const QString& chiave : chiavi) {
        if (colonna > 2) sql += QStringLiteral(" AND ");
        sql += QStringLiteral("s.%1 = v.column%2").arg(chiave).arg(colonna++);
    }
    return sql;
}

// The row that applies to each lookup of the block, as its own statement would give it first
// (the lowest level, then the highest DaQuantita not above its quantity): the chosen columns,
// then the level's number and, with a quantity, DaQuantita.
void LeggiBloccoSconti(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const TabellaSconti& t,
                       const QList<Lettura>& blocco)
{
    const Livelli livelli = Raccogli(contesto, t, blocco);
    struct Trovata {
        double daQuantita;
        QVariantList colonne;
    };
    std::vector<QList<Trovata>> trovate(size_t(livelli.insiemi.size()));
    RecDat rec;
    const QString rs = rec.Open(*contesto.db, contesto.connessione, QString(), SqlBloccoSconti(contesto, t, livelli),
                                false, RsSolaLettura);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        const qsizetype insieme = UtilComuni::ConvNumero(rec.Value(rs, QStringLiteral("Insieme")));
        if (insieme < 0 || insieme >= livelli.insiemi.size()) continue;
        Trovata trovata{t.conQuantita ? UtilComuni::ConvDouble(rec.Value(rs, QStringLiteral("DaQuantita"))) : 0, {}};
        for (const QString& colonna : t.colonne) trovata.colonne.append(rec.Value(rs, colonna));
        trovate[size_t(insieme)].append(std::move(trovata));
    }
    rec.Close(rs);
    for (qsizetype i = 0; i < blocco.size(); ++i) {
        const Livelli::DellaLettura& della = livelli.letture[i];
        const Trovata* scelta = nullptr;
        int ordine = 0;
        for (const auto& [numero, insieme] : della.livelli) {
            for (const Trovata& trovata : trovate[size_t(insieme)]) {
                if (t.conQuantita && trovata.daQuantita > della.quantita) continue;
                if (scelta && (ordine < numero || (ordine == numero && scelta->daQuantita >= trovata.daQuantita)))
                    continue;
                scelta = &trovata;
                ordine = numero;
            }
        }
        std::optional<QVariantList> riga;
        if (scelta) {
            riga = scelta->colonne;
            riga->append(ordine);
            if (t.conQuantita) riga->append(scelta->daQuantita);
        }
        lettura.Ricorda(blocco[i].chiave, riga);
    }
}

void Precarica(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const TabellaSconti& t,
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
            LeggiBloccoSconti(contesto, lettura, t, blocco);
        } catch (const ErroreRuntime&) {
            // The rows read these lookups one at a time and report what fails there.
        }
    }
}

// Everything a row's lookup is built from, each key with its length (or a
// mark when it has no value), so that two rows give the same text only when
// their lookups are the same.
QString Ingresso(const ChiaviSconto& c)
{
    QString testo;
    for (const QString* chiave :
         {&c.articolo, &c.conto, &c.tipo, &c.categoria, &c.artGruppo, &c.artSottoGru, &c.priorita, &c.moneta})
        testo += chiave->isNull() ? QStringLiteral("-|") : QString::number(chiave->size()) + u'|' + *chiave;
    return testo;
}

bool Nuovo(QSet<QString>& visti, const QString& ingresso)
{
    const qsizetype prima = visti.size();
    visti.insert(ingresso);
    return visti.size() > prima;
}

}  // namespace

void PrecaricaSconti(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const QList<RigaSconti>& righe,
                     bool scontoQta)
{
    QList<Lettura> quantita;
    QList<Lettura> tabella;
    QSet<QByteArray> viste;
    // Rows of the same keys (and quantity) ask the same lookup: it is built once.
    QSet<QString> ingressiQta;
    QSet<QString> ingressiTab;
    const auto aggiungi = [&](QList<Lettura>& letture, const SqlConValori& sql, QList<LivelloSconto> livelli) {
        QByteArray chiave = LetturaAnagrafiche::Chiave(sql.sql, sql.valori);
        if (viste.contains(chiave) || livelli.isEmpty() || !ChiaviDiTesto(livelli) || lettura.Conosce(chiave)) return;
        viste.insert(chiave);
        letture.append({std::move(chiave), std::move(livelli)});
    };
    for (const RigaSconti& riga : righe) {
        const QString chiavi = Ingresso(riga.chiavi);
        if (scontoQta && riga.quantita > 0 && Nuovo(ingressiQta, chiavi + QString::number(riga.quantita, 'g', 17)))
            aggiungi(quantita, SqlScontiQta(contesto, riga.chiavi, riga.quantita),
                     LivelliScontoPrior(false, riga.chiavi, riga.quantita));
        if (!UtilComuni::Vuoto(riga.chiavi.conto) && Nuovo(ingressiTab, chiavi))
            aggiungi(tabella, SqlScontiTab(contesto, riga.chiavi), LivelliScontoPrior(true, riga.chiavi, -1));
    }
    const qsizetype perBlocco = RighePerIstruzione(contesto.dialetto);
    const bool riempi = contesto.dialetto == Dialetto::Sqlite;
    Precarica(contesto, lettura,
              TabellaSconti{QStringLiteral("ScoQua"), ColonneScontiQta(), false, true, perBlocco, riempi}, quantita);
    Precarica(contesto, lettura,
              TabellaSconti{QStringLiteral("Sconti"), ColonneScontiTab(), true, false, perBlocco, riempi}, tabella);
}
