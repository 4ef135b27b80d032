#include "jobs/purge/run/orfani.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/messages/msgcom.h"
#include "jobs/purge/run/cascata.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/valori.h"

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

QString IstruzioneOrfani(const QList<TabellaDocumento>& tabelle)
{
    // One anti-join per table, each its own scalar subquery of one SELECT:
    // one statement, one round trip. Each table and its parent have an index
    // that begins with the columns of the link, so that PostgreSQL plans
    // each table on its own: a large table hanging on the rows by merging
    // the two indexes in their order (read without the rows' pages once
    // vacuumed), a table of the header by hashing the header; SQLite looks
    // each row up in the parent's index. Counted rather than limited to one
    // row: mostly there is none, and a count lets the server plan the whole
    // anti-join instead of a plan that hopes to stop early.
    QStringList conteggi;
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        const TabellaDocumento& t = tabelle[i];
        QStringList uguali;
        for (const Legame& l : t.legame)
            uguali.append(t.padre + u'.' + l.colonnaPadre + QStringLiteral(" = ") + t.tabella + u'.' + l.colonna);
        conteggi.append(QStringLiteral("(SELECT COUNT(*) FROM ") + t.tabella
                        + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + t.padre + QStringLiteral(" WHERE ")
                        + uguali.join(QStringLiteral(" AND ")) + QStringLiteral(")) AS Orfani") + QString::number(i));
    }
    return QStringLiteral("SELECT ") + conteggi.join(QStringLiteral(", "));
}

QList<bool> OrfaniDellaRiga(const QList<QVariant>& riga, qsizetype tabelle)
{
    if (riga.size() != tabelle)
        throw ErroreRuntime(5, QStringLiteral("Conteggio delle righe orfane non riuscito"), QStringLiteral("Orfani"));
    QList<bool> orfani;
    for (const QVariant& conteggio : riga) orfani.append(conteggio.toLongLong() > 0);
    return orfani;
}

QList<bool> HannoOrfani(const ContestoAzienda& contesto, const QList<TabellaDocumento>& tabelle)
{
    if (tabelle.isEmpty()) return {};
    return OrfaniDellaRiga(contesto.db->LeggiRigaConValori(contesto.connessione, IstruzioneOrfani(tabelle), {}),
                           tabelle.size());
}

bool HaOrfani(const ContestoAzienda& contesto, const TabellaDocumento& t)
{
    return HannoOrfani(contesto, {t}).first();
}
