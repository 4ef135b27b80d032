#include "jobs/purge/run/orfani.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/messages/msgcom.h"
#include "jobs/purge/run/cascata.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/valori.h"

#include <algorithm>

namespace {

enum RispostaOrfani : int { Elimina = 1, Stampa = 2 };

QString SenzaPadre(const ControlloOrfani& c)
{
    QStringList uguali;
    for (const QString& k : c.chiave) uguali.append(c.padre + u'.' + k + QStringLiteral(" = ") + c.tabella + u'.' + k);
    return QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + c.padre + QStringLiteral(" WHERE ")
           + uguali.join(QStringLiteral(" AND ")) + u')';
}

QString Campo(const ControlloOrfani& c, const QString& colonna)
{
    return c.tabella + u'.' + colonna;
}

// The SELECT of the orphan rows: year, entry number and the third column.
QString SelectOrfani(const ControlloOrfani& c)
{
    QStringList ordine;
    for (const QString& k : {QStringLiteral("Anno"), QStringLiteral("NumRif")}) ordine.append(Campo(c, k));
    for (const QString& k : c.chiave)
        if (!ordine.contains(Campo(c, k), Qt::CaseInsensitive)) ordine.append(Campo(c, k));
    return QStringLiteral("SELECT ") + Campo(c, QStringLiteral("Anno")) + QStringLiteral(", ")
           + Campo(c, QStringLiteral("NumRif")) + QStringLiteral(", ") + Campo(c, c.colonna3) + QStringLiteral(" FROM ")
           + c.tabella + SenzaPadre(c) + QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", "));
}

// Deletes every orphan row of the check.
QString DeleteOrfani(const ControlloOrfani& c)
{
    return QStringLiteral("DELETE FROM ") + c.tabella + SenzaPadre(c);
}

}  // namespace

QList<ControlloOrfani> ControlliFamiglia(const FamigliaDocumento& t, const QString& famiglia,
                                         const QString& domandaMatricole)
{
    const QStringList& testata = ChiaveDocumento();
    const QStringList& riga = ChiaveRiga();
    return {
        {t.Dettagli, t.Testata, testata, QStringLiteral("Ci sono dei dettagli senza Testata"),
         QStringLiteral("Elenco dei dettagli %1 senza Testata").arg(famiglia), QStringLiteral("Cod. articolo"),
         QStringLiteral("Articolo")},
        {t.Spese, t.Testata, testata, QStringLiteral("Ci sono delle spese senza Testata"),
         QStringLiteral("Elenco delle spese senza Testata"), QStringLiteral("Cod. articolo"),
         QStringLiteral("Articolo")},
        {t.Livelli, t.Dettagli, riga,
         QStringLiteral("Ci sono delle righe di Livelli  senza il Dettaglio corrispondente"),
         QStringLiteral("Elenco delle righe di Livelli %1 senza il Dettaglio corrispondente").arg(famiglia),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
        {t.Matricole, t.Dettagli, riga, domandaMatricole,
         QStringLiteral("Elenco delle Matricole %1 senza il Dettaglio corrispondente").arg(famiglia),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
    };
}

ElencoOrfani LeggiOrfani(const ContestoAzienda& contesto, const ControlloOrfani& c)
{
    ElencoOrfani elenco{c.titolo, c.intestazione3, {}};
    // Looked for first by a plain query: the list is read through a cursor,
    // which PostgreSQL runs without parallel workers, and mostly there is none.
    if (!HaOrfani(contesto, {c.tabella, c.padre, StesseColonne(c.chiave)})) return elenco;
    RecDat rs;
    const QString nome = rs.Open(*contesto.db, contesto.connessione, QString(), SelectOrfani(c), false, RsSoloAvanti);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        elenco.righe.append({Valori::TestoValore(rs.Value(nome, Campo(c, QStringLiteral("Anno")))),
                             Valori::TestoValore(rs.Value(nome, Campo(c, QStringLiteral("NumRif")))),
                             Valori::TestoValore(rs.Value(nome, Campo(c, c.colonna3)))});
    }
    rs.Close(nome);
    return elenco;
}

std::optional<QString> ChiediOrfani(const ControlloOrfani& c, const ElencoOrfani& elenco, const StampaOrfani& stampa)
{
    if (elenco.righe.isEmpty()) return std::nullopt;
    const int risposta = msgCom({.psLabel = c.domanda,
                                 .psCom1 = QStringLiteral("Elimina"),
                                 .pvCom2 = QStringLiteral("Stampa"),
                                 .pvCom3 = QStringLiteral("Ignora"),
                                 .pbSuona = false,
                                 .pvFontSize = 16,
                                 .piComDefault = 1});
    if (risposta == Elimina) return DeleteOrfani(c);
    if (risposta == Stampa) {
        if (!stampa) {
            throw ErroreRuntime(482, QStringLiteral("Impossibile stampare: la stampante non è disponibile"),
                                QStringLiteral("ChiediOrfani"));
        }
        stampa(elenco);
    }
    return std::nullopt;
}

QList<bool> HannoOrfani(const ContestoAzienda& contesto, const QList<TabellaDocumento>& tabelle)
{
    if (tabelle.isEmpty()) return {};
    // On PostgreSQL the tables that hang on one parent by the same columns
    // of it are counted together: their keys in one list, each row marked
    // with its table, looked up in the parent once (hashed by the server, in
    // parallel) instead of once a table. SQLite looks each row up in the
    // parent's index, faster table by table through their own indexes: there
    // each table is a group of its own. Counted rather than limited to one
    // row: mostly there is none, and a count lets the server plan the whole
    // anti-join. Every group is one side of a cross join of one-row counts:
    // one statement, one round trip.
    struct Gruppo {
        QString padre;
        QStringList colonnePadre;
        QList<qsizetype> tabelle;  // indexes into `tabelle`
    };
    const bool server = contesto.dialetto == Dialetto::Postgres;
    QList<Gruppo> gruppi;
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        const TabellaDocumento& t = tabelle[i];
        QStringList colonnePadre;
        for (const Legame& l : t.legame) colonnePadre.append(l.colonnaPadre.toLower());
        auto gruppo = std::find_if(gruppi.begin(), gruppi.end(), [&](const Gruppo& g) {
            return server && g.padre.compare(t.padre, Qt::CaseInsensitive) == 0 && g.colonnePadre == colonnePadre;
        });
        if (gruppo == gruppi.end()) gruppo = gruppi.insert(gruppi.end(), {t.padre, colonnePadre, {}});
        gruppo->tabelle.append(i);
    }
    QStringList lati;
    QList<qsizetype> ordine;  // the table of each count, in the order of the row
    for (qsizetype g = 0; g < gruppi.size(); ++g) {
        const Gruppo& gruppo = gruppi[g];
        QStringList conteggi;
        QStringList chiavi;
        for (qsizetype j = 0; j < gruppo.tabelle.size(); ++j) {
            const TabellaDocumento& t = tabelle[gruppo.tabelle[j]];
            QStringList colonne{QString::number(j) + QStringLiteral(" AS Tabella")};
            for (qsizetype k = 0; k < t.legame.size(); ++k)
                colonne.append(t.tabella + u'.' + t.legame[k].colonna + QStringLiteral(" AS Chiave")
                               + QString::number(k));
            chiavi.append(QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                          + t.tabella);
            conteggi.append(QStringLiteral("COUNT(*) FILTER (WHERE Tabella = %1) AS Orfani%2_%1").arg(j).arg(g));
            ordine.append(gruppo.tabelle[j]);
        }
        QStringList uguali;
        for (qsizetype k = 0; k < gruppo.colonnePadre.size(); ++k)
            uguali.append(gruppo.padre + u'.' + gruppo.colonnePadre[k] + QStringLiteral(" = Chiavi.Chiave")
                          + QString::number(k));
        lati.append(u'(' + QStringLiteral("SELECT ") + conteggi.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
                    + chiavi.join(QStringLiteral(" UNION ALL "))
                    + QStringLiteral(") Chiavi WHERE NOT EXISTS (SELECT 1 FROM ") + gruppo.padre
                    + QStringLiteral(" WHERE ") + uguali.join(QStringLiteral(" AND ")) + QStringLiteral(")) Gruppo")
                    + QString::number(g));
    }
    const QList<QVariant> riga = contesto.db->LeggiRigaConValori(
        contesto.connessione, QStringLiteral("SELECT * FROM ") + lati.join(QStringLiteral(" CROSS JOIN ")), {});
    if (riga.size() != tabelle.size())
        throw ErroreRuntime(5, QStringLiteral("Conteggio delle righe orfane non riuscito"), QStringLiteral("Orfani"));
    QList<bool> orfani(tabelle.size());
    for (qsizetype i = 0; i < riga.size(); ++i) orfani[ordine[i]] = riga[i].toLongLong() > 0;
    return orfani;
}

bool HaOrfani(const ContestoAzienda& contesto, const TabellaDocumento& t)
{
    return HannoOrfani(contesto, {t}).first();
}
