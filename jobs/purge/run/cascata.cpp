/*
 * Builds the SQL that deletes the selected headers and the rows hanging on them. Istruzioni picks
 * a way for each table: by its own column of the year, when the whole span of years goes and no
 * orphans can be hit, or else by keys gathered in temporary tables before the first DELETE. On
 * Postgres some parents are joined in place instead of having their keys gathered. The header goes
 * after its children and the temporary tables are dropped last, so the statements must run in the
 * order returned and on one connection.
 */
#include "jobs/purge/run/cascata.h"

#include "platform/util/errore.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace {

// "figlia.a = padre.b AND ..." for the link of a table.
QString Uguaglianze(const QString& figlia, const QString& padre, const QList<Legame>& legame)
{
    // The parent stands on the left and both sides carry their table's name, as the columns are
    // often called the same. For FatAccum under a parent P: "P.Anno = FatAccum.FatAnno AND
    // P.NumRif = FatAccum.FatNumRif".
    QStringList parti;
    for (const Legame& l : legame)
        parti.append(padre + u'.' + l.colonnaPadre + QStringLiteral(" = ") + figlia + u'.' + l.colonna);
    return parti.join(QStringLiteral(" AND "));
}

// The temporary table of the selected keys of a table.
QString Selezionati(const QString& tabella)
{
    // The name depends on the table alone, so two passes on one connection use the same one: the
    // first must drop its table before the second creates it.
    return QStringLiteral("CancSel") + tabella;
}

}  // namespace

QList<Legame> StesseColonne(const QStringList& colonne)
{
    QList<Legame> legame;
    for (const QString& c : colonne) legame.append({c, c});
    return legame;
}

const QStringList& ChiaveDocumento()
{
    static const QStringList chiave{QStringLiteral("Anno"), QStringLiteral("NumRif")};
    return chiave;
}

const QStringList& ChiaveRiga()
{
    // Holds the columns of ChiaveDocumento plus the row's own, so a table linked by this key also
    // carries the year and number of its document; ColonnaDellaTestata and PerDocumento rely on
    // that.
    static const QStringList chiave{QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigLiv")};
    return chiave;
}

Cascata::Cascata(QString testata, QList<TabellaDocumento> tabelle, QList<Giunzione> giunzioni)
    : m_testata(std::move(testata)), m_tabelle(std::move(tabelle)), m_giunzioni(std::move(giunzioni))
{
}

QStringList Cascata::Istruzioni(const FiltroCancellazione& filtro, const Verifiche& verifiche) const
{
    const QList<Condizione>& anni = filtro.Anni();
    // The span must be exactly two conditions, the first of them on the header; otherwise colonne
    // stays empty and every table goes by keys.
    const bool suTestata = anni.size() == 2 && anni.first().tabella.compare(m_testata, Qt::CaseInsensitive) == 0;
    // The tables that may go by the span of years, and their column of the year.
    QHash<QString, QString> colonne;
    for (const TabellaDocumento& t : m_tabelle) {
        const QString colonna = suTestata ? ColonnaDellaTestata(t, anni.first().colonna) : QString();
        // Without the test for orphans, a DELETE by year would also take rows whose header is
        // missing, which a DELETE by keys leaves in place.
        if (!colonna.isEmpty() && CatenaSenzaOrfani(t, verifiche.senzaOrfani)) colonne.insert(t.tabella, colonna);
    }
    // A table another one reaches the header through keeps its keys.
    for (const TabellaDocumento& t : m_tabelle) {
        if (colonne.contains(t.tabella)) continue;
        // One pass is enough: Antenati gives the whole chain up to the header, so the ancestors of
        // a table removed here are removed with it.
        for (const TabellaDocumento* antenato : Antenati(t)) colonne.remove(antenato->tabella);
    }
    // A filter of the span alone leaves no header of the span out: nothing to count.
    const bool soloAnni = m_giunzioni.isEmpty() && filtro.Condizioni().size() == anni.size();
    // Going by years is right when no header of the span is kept. If the span holds 100 headers
    // and another condition spares 3, the count is 3 and all tables go by keys, or the children of
    // those 3 would be lost. The count is the last test, so the query is not run when an earlier
    // one decides.
    if (colonne.isEmpty() || !verifiche.conta || (!soloAnni && verifiche.conta(IstruzioneEscluse(filtro)) != 0))
        return IstruzioniPerChiavi(filtro, verifiche.senzaOrfani);
    QList<TabellaDocumento> perChiavi;
    QStringList perAnni;
    for (const TabellaDocumento& t : m_tabelle) {
        if (!colonne.contains(t.tabella)) {
            perChiavi.append(t);
            continue;
        }
        // The conditions on the header's year are rewritten on the table's own column: a lower
        // bound of 2020 on Anno becomes the same bound on FatAccum.FatAnno.
        QStringList dove;
        for (const Condizione& c : anni)
            dove.append(Condizione{t.tabella, colonne.value(t.tabella), c.operatore, c.letterale}.Testo());
        perAnni.append(QStringLiteral("DELETE FROM ") + t.tabella + QStringLiteral(" WHERE ")
                       + dove.join(QStringLiteral(" AND ")));
    }
    // The tables by the span of years go after the others (which may need the
    // rows in place), before the header.
    QStringList istruzioni =
        Cascata(m_testata, perChiavi, m_giunzioni).IstruzioniPerChiavi(filtro, verifiche.senzaOrfani);
    // The header's DELETE is found by its text, which is the same for the same filter and joins;
    // each way through IstruzioniPerChiavi adds it. The increment keeps the inserted statements in
    // the order of m_tabelle.
    qsizetype testata = istruzioni.indexOf(IstruzioneTestata(filtro));
    for (const QString& istruzione : perAnni) istruzioni.insert(testata++, istruzione);
    return istruzioni;
}

QStringList Cascata::IstruzioniPerChiavi(const FiltroCancellazione& filtro, const QStringList& senzaOrfani) const
{
    // The cascade is first rewritten to hang on the header where it can; the empty list in the
    // second call ends the recursion.
    if (!senzaOrfani.isEmpty()) return PerDocumento(senzaOrfani).IstruzioniPerChiavi(filtro, {});
    const QList<Padre> padri = Padri();
    if (padri.isEmpty()) return {IstruzioneTestata(filtro)};
    if (filtro.DialettoFiltro() == Dialetto::Postgres) return IstruzioniServer(padri, filtro);
    QStringList istruzioni;
    // All keys are gathered before anything is deleted. Padri puts the header first, because the
    // keys of the rows are selected through the temporary table of the header.
    for (const Padre& p : padri) istruzioni += IstruzioniSelezione(p, filtro);
    for (const TabellaDocumento& t : m_tabelle) istruzioni.append(IstruzioneFigliaPerChiavi(t));
    istruzioni.append(IstruzioneTestata(filtro));
    for (auto it = padri.crbegin(); it != padri.crend(); ++it)
        istruzioni.append(QStringLiteral("DROP TABLE ") + Selezionati(it->tabella));
    return istruzioni;
}

QStringList Cascata::Tabelle() const
{
    QStringList tabelle{m_testata};
    for (const TabellaDocumento& t : m_tabelle) tabelle.append(t.tabella);
    return tabelle;
}

// Follows a column of the header down the links and returns its name in the given table, or an
// empty string when a link does not carry it. Antenati lists the nearest parent first, hence the
// reversal. For FatAccum and Anno the answer is FatAnno.
QString Cascata::ColonnaDellaTestata(const TabellaDocumento& tabella, const QString& colonna) const
{
    QList<const TabellaDocumento*> discesa = Antenati(tabella);
    std::reverse(discesa.begin(), discesa.end());
    discesa.append(&tabella);
    QString nome = colonna;
    for (const TabellaDocumento* t : discesa) {
        const auto legame = std::find_if(t->legame.cbegin(), t->legame.cend(), [&nome](const Legame& l) {
            return l.colonnaPadre.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (legame == t->legame.cend()) return {};
        nome = legame->colonna;
    }
    return nome;
}

bool Cascata::CatenaSenzaOrfani(const TabellaDocumento& tabella, const QStringList& senzaOrfani) const
{
    if (!senzaOrfani.contains(tabella.tabella, Qt::CaseInsensitive)) return false;
    // The ancestors count too: a row whose parent exists is still cut off from the header when
    // that parent is itself an orphan.
    const QList<const TabellaDocumento*> antenati = Antenati(tabella);
    return std::all_of(antenati.cbegin(), antenati.cend(), [&senzaOrfani](const TabellaDocumento* t) {
        return senzaOrfani.contains(t->tabella, Qt::CaseInsensitive);
    });
}

// Counts the headers within the years that the rest of the filter rejects. The year conditions
// come straight after WHERE, so the filter must have some. A comparison with null falls to ELSE
// and counts 1, whereas a plain NOT would give null and miss that header.
QString Cascata::IstruzioneEscluse(const FiltroCancellazione& filtro) const
{
    QStringList anni;
    for (const Condizione& c : filtro.Anni()) anni.append(c.Testo());
    // A condition without a value leaves its header out too: CASE counts it.
    return QStringLiteral("SELECT COUNT(*) FROM ") + m_testata + QStringLiteral(" WHERE ")
           + anni.join(QStringLiteral(" AND ")) + QStringLiteral(" AND CASE WHEN ") + DoveTestata(filtro)
           + QStringLiteral(" THEN 0 ELSE 1 END = 1");
}

// Hangs children of the rows directly on the header, so that the keys of the rows need not be
// gathered for them. A table linked to the rows by Anno, NumRif and RigLiv becomes linked to the
// header by Anno and NumRif. This selects the same records because a table without orphans has a
// row, with the same document key, behind each record.
Cascata Cascata::PerDocumento(const QStringList& senzaOrfani) const
{
    QList<TabellaDocumento> tabelle = m_tabelle;
    for (TabellaDocumento& t : tabelle) {
        // Looked up in m_tabelle, not in the copy being changed, so each table is judged by the
        // original links.
        const TabellaDocumento* righe = Tabella(t.padre);
        if (!senzaOrfani.contains(t.tabella, Qt::CaseInsensitive) || !righe
            || righe->padre.compare(m_testata, Qt::CaseInsensitive) != 0)
            continue;
        // Each column that hangs the rows on the header, found in the link of the table to the rows.
        QList<Legame> legame;
        for (const Legame& r : righe->legame) {
            for (const Legame& l : t.legame)
                if (l.colonnaPadre.compare(r.colonna, Qt::CaseInsensitive) == 0)
                    legame.append({l.colonna, r.colonnaPadre});
        }
        // Every column of the link must be found: matched on Anno alone, the table would lose the
        // records of all documents of that year.
        if (legame.size() == righe->legame.size()) t = {t.tabella, m_testata, legame};
    }
    return Cascata(m_testata, tabelle, m_giunzioni);
}

QStringList Cascata::IstruzioniServer(const QList<Padre>& padri, const FiltroCancellazione& filtro) const
{
    QStringList istruzioni;
    QList<Padre> selezionati;
    for (const Padre& p : padri) {
        const bool testata = p.tabella.compare(m_testata, Qt::CaseInsensitive) == 0;
        // The children of this parent are deleted by a join with its rows in place, so its keys
        // are not needed.
        if (!testata && RaggiuntoDalVivo(p.tabella)) continue;
        selezionati.append(p);
        // Parents other than the header are gathered without a primary key; repeated keys do no
        // harm, since IstruzioneFiglia just tests that one exists.
        istruzioni += IstruzioniSelezione(p, filtro, !testata);
        // Postgres does not analyse temporary tables by itself; this gives the planner the real
        // size of the table just filled.
        istruzioni.append(QStringLiteral("ANALYZE ") + Selezionati(p.tabella));
    }
    for (const TabellaDocumento& t : m_tabelle) {
        const bool padreSelezionato = std::any_of(selezionati.cbegin(), selezionati.cend(), [&t](const Padre& p) {
            return p.tabella.compare(t.padre, Qt::CaseInsensitive) == 0;
        });
        istruzioni.append(padreSelezionato ? IstruzioneFiglia(t) : IstruzioneFigliaDalVivo(t));
    }
    istruzioni.append(IstruzioneTestata(filtro));
    for (auto it = selezionati.crbegin(); it != selezionati.crend(); ++it)
        istruzioni.append(QStringLiteral("DROP TABLE ") + Selezionati(it->tabella));
    return istruzioni;
}

// Tells whether the children of a parent can be deleted while its rows are still there, joined to
// the header's keys. It must hang directly on the header, come after its children in the list, and
// have no grandchildren. The Dettagli of the DDTs pass: Matricole and Livelli stand before them
// and have no children.
bool Cascata::RaggiuntoDalVivo(const QString& padre) const
{
    const TabellaDocumento* tabella = Tabella(padre);
    if (!tabella || tabella->padre.compare(m_testata, Qt::CaseInsensitive) != 0) return false;
    const qsizetype posizione = m_tabelle.indexOf(*tabella);
    for (qsizetype i = 0; i < m_tabelle.size(); ++i) {
        if (m_tabelle[i].padre.compare(padre, Qt::CaseInsensitive) != 0) continue;
        // A child listed later would find the rows of its parent already deleted.
        if (i > posizione) return false;
        // A table hanging on this one needs the keys of its rows gathered.
        for (const TabellaDocumento& t : m_tabelle)
            if (t.padre.compare(m_tabelle[i].tabella, Qt::CaseInsensitive) == 0) return false;
    }
    return true;
}

QString Cascata::IstruzioneFigliaDalVivo(const TabellaDocumento& tabella) const
{
    // Not null: this is called when the parent was skipped by IstruzioniServer, and
    // RaggiuntoDalVivo is true just for tables found in m_tabelle.
    const TabellaDocumento* padre = Tabella(tabella.padre);
    const QString testate = Selezionati(m_testata);
    return QStringLiteral("DELETE FROM ") + tabella.tabella + QStringLiteral(" USING ") + padre->tabella
           + QStringLiteral(", ") + testate + QStringLiteral(" WHERE ")
           + Uguaglianze(tabella.tabella, padre->tabella, tabella.legame) + QStringLiteral(" AND ")
           + Uguaglianze(padre->tabella, testate, padre->legame);
}

// Lists the parents with the columns their children need, each parent after its own. With the
// tables of the invoices the header gets Anno and NumRif, and the rows get Anno, NumRif and
// RigLiv.
QList<Cascata::Padre> Cascata::Padri() const
{
    QList<Padre> padri;
    const auto padre = [&padri](const QString& nome) -> Padre& {
        for (Padre& p : padri)
            if (p.tabella.compare(nome, Qt::CaseInsensitive) == 0) return p;
        padri.append({nome, {}});
        return padri.last();
    };
    for (const TabellaDocumento& t : m_tabelle) {
        // Down the chain from the header, so that every parent comes after its own.
        const QList<const TabellaDocumento*> catena = Antenati(t);
        padre(m_testata);
        for (auto it = catena.crbegin(); it != catena.crend(); ++it) padre((*it)->tabella);
        // Taken after the chain is complete, since adding a parent to the list may move its
        // elements and leave an earlier reference dangling.
        Padre& p = padre(t.padre);
        for (const Legame& l : t.legame)
            if (!p.colonne.contains(l.colonnaPadre, Qt::CaseInsensitive)) p.colonne.append(l.colonnaPadre);
    }
    return padri;
}

QStringList Cascata::IstruzioniSelezione(const Padre& padre, const FiltroCancellazione& filtro, bool senzaChiave) const
{
    QStringList definizioni;
    QStringList colonne;
    QStringList dove;
    for (const QString& c : padre.colonne) {
        // Every column used in a link to a parent must be a whole number, as the temporary table
        // declares it so.
        definizioni.append(c + QStringLiteral(" INTEGER NOT NULL"));
        colonne.append(padre.tabella + u'.' + c);
        // A key without a value matches no link.
        dove.append(padre.tabella + u'.' + c + QStringLiteral(" IS NOT NULL"));
    }
    if (padre.tabella.compare(m_testata, Qt::CaseInsensitive) == 0) {
        const QString testate = DoveTestata(filtro);
        if (!testate.isEmpty()) dove.append(testate);
    } else {
        const TabellaDocumento* t = Tabella(padre.tabella);
        // This temporary table must already be filled. On Postgres too it is there, because
        // RaggiuntoDalVivo refuses a parent that has grandchildren.
        const QString nonno = Selezionati(t->padre);
        dove.append(QStringLiteral("EXISTS (SELECT 1 FROM ") + nonno + QStringLiteral(" WHERE ")
                    + Uguaglianze(t->tabella, nonno, t->legame) + u')');
    }
    const QString selezionati = Selezionati(padre.tabella);
    // With a primary key the INSERT below needs DISTINCT, since a key column set repeated in the
    // parent would otherwise make it fail.
    const QString chiave =
        senzaChiave ? QString() : QStringLiteral(", PRIMARY KEY (") + padre.colonne.join(QStringLiteral(", ")) + u')';
    // SQLite accepts WITHOUT ROWID just on a table with a primary key; the rows are then stored in
    // the key itself, without a second index.
    const QString senzaRowid =
        senzaChiave || filtro.DialettoFiltro() != Dialetto::Sqlite ? QString() : QStringLiteral(" WITHOUT ROWID");
    return {
        QStringLiteral("CREATE TEMP TABLE ") + selezionati + QStringLiteral(" (")
            + definizioni.join(QStringLiteral(", ")) + chiave + u')' + senzaRowid,
        QStringLiteral("INSERT INTO ") + selezionati + QStringLiteral(" (") + padre.colonne.join(QStringLiteral(", "))
            + (senzaChiave ? QStringLiteral(") SELECT ") : QStringLiteral(") SELECT DISTINCT "))
            + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + padre.tabella + QStringLiteral(" WHERE ")
            + dove.join(QStringLiteral(" AND ")),
    };
}

QString Cascata::IstruzioneFiglia(const TabellaDocumento& tabella) const
{
    const QString selezionati = Selezionati(tabella.padre);
    return QStringLiteral("DELETE FROM ") + tabella.tabella + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM ")
           + selezionati + QStringLiteral(" WHERE ") + Uguaglianze(tabella.tabella, selezionati, tabella.legame) + u')';
}

QString Cascata::IstruzioneFigliaPerChiavi(const TabellaDocumento& tabella) const
{
    QStringList colonne;
    QStringList chiavi;
    // The two lists are filled in step because the row values are compared by position: (FatAnno,
    // FatNumRif) IN (SELECT Anno, NumRif ...).
    for (const Legame& l : tabella.legame) {
        colonne.append(l.colonna);
        chiavi.append(l.colonnaPadre);
    }
    return QStringLiteral("DELETE FROM ") + tabella.tabella + QStringLiteral(" WHERE (")
           + colonne.join(QStringLiteral(", ")) + QStringLiteral(") IN (SELECT ") + chiavi.join(QStringLiteral(", "))
           + QStringLiteral(" FROM ") + Selezionati(tabella.padre) + u')';
}

QString Cascata::DoveTestata(const FiltroCancellazione& filtro) const
{
    QStringList suTestata;
    QStringList suGiunte;
    for (const Condizione& c : filtro.Condizioni()) (Giunta(c.tabella) ? suGiunte : suTestata).append(c.Testo());
    // Each join becomes an EXISTS with its link and the conditions on its table, so the DELETE
    // names the header alone. In the second pass of the DDTs it looks for a row of FattDocumenti
    // with the same FattDocumento and a null MagCausaleRientro. A join without conditions still
    // demands a matching row.
    for (const Giunzione& g : m_giunzioni) {
        QStringList dove{g.tabella + u'.' + g.colonna + QStringLiteral(" = ") + m_testata + u'.' + g.colonnaTestata};
        for (const Condizione& c : filtro.Condizioni())
            if (c.tabella.compare(g.tabella, Qt::CaseInsensitive) == 0) dove.append(c.Testo());
        suTestata.append(QStringLiteral("EXISTS (SELECT 1 FROM ") + g.tabella + QStringLiteral(" WHERE ")
                         + dove.join(QStringLiteral(" AND ")) + u')');
    }
    return suTestata.join(QStringLiteral(" AND "));
}

QString Cascata::IstruzioneTestata(const FiltroCancellazione& filtro) const
{
    QString istruzione = QStringLiteral("DELETE FROM ") + m_testata;
    const QString dove = DoveTestata(filtro);
    // With neither conditions nor joins there is no WHERE, and the statement covers the whole
    // header table.
    if (!dove.isEmpty()) istruzione += QStringLiteral(" WHERE ") + dove;
    return istruzione;
}

// Returns the tables between the given one and the header, nearest parent first and without the
// header; for a direct child of the header the list is empty.
QList<const TabellaDocumento*> Cascata::Antenati(const TabellaDocumento& tabella) const
{
    QList<const TabellaDocumento*> catena;
    QString padre = tabella.padre;
    while (padre.compare(m_testata, Qt::CaseInsensitive) != 0) {
        const TabellaDocumento* t = Tabella(padre);
        // Stops on a parent that is not in the list and on a loop, such as two tables each hanging
        // on the other, which would never reach the header.
        if (!t || catena.contains(t))
            throw ErroreRuntime(
                5, QStringLiteral("La tabella %1 non è legata alla testata %2").arg(tabella.tabella, m_testata),
                QStringLiteral("Cascata"));
        catena.append(t);
        padre = t->padre;
    }
    return catena;
}

// The pointer refers to an element of m_tabelle, so it is valid as long as the cascade lives and
// its list is not changed.
const TabellaDocumento* Cascata::Tabella(const QString& nome) const
{
    for (const TabellaDocumento& t : m_tabelle)
        if (t.tabella.compare(nome, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool Cascata::Giunta(const QString& tabella) const
{
    for (const Giunzione& g : m_giunzioni)
        if (g.tabella.compare(tabella, Qt::CaseInsensitive) == 0) return true;
    return false;
}
