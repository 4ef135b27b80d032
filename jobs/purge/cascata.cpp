/*
 * Builds the DELETE statements that remove documents together with the rows of their dependent
 * tables. Each child statement joins the header down to the child's parent inside an EXISTS, so
 * one filter on the header and its joined tables also selects rows several levels below. The
 * header's own statement comes last, because the others find their rows through it. Only SQL text
 * is produced here; nothing is executed.
 */
#include "jobs/purge/cascata.h"

#include "platform/util/errore.h"

#include <utility>

namespace {

// "figlia.a = padre.b AND ..." for the link of a table.
QString Uguaglianze(const QString& figlia, const QString& padre, const QList<Legame>& legame)
{
    QStringList parti;
    for (const Legame& l : legame) parti.append(padre + u'.' + l.colonnaPadre + QStringLiteral(" = ") + figlia + u'.' + l.colonna);
    return parti.join(QStringLiteral(" AND "));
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
    static const QStringList chiave{QStringLiteral("NumRif"), QStringLiteral("Anno")};
    return chiave;
}

const QStringList& ChiaveRiga()
{
    static const QStringList chiave{QStringLiteral("RigLiv"), QStringLiteral("NumRif"), QStringLiteral("Anno")};
    return chiave;
}

Cascata::Cascata(QString testata, QList<TabellaDocumento> tabelle, QList<Giunzione> giunzioni)
    : m_testata(std::move(testata)), m_tabelle(std::move(tabelle)), m_giunzioni(std::move(giunzioni))
{
}

// The child statements keep the order of the list, so a table must be listed before its own
// parent: once the parent's rows are gone, the join for the lower table finds nothing and its rows
// would stay.
QStringList Cascata::Istruzioni(const FiltroCancellazione& filtro) const
{
    QStringList istruzioni;
    for (const TabellaDocumento& t : m_tabelle) istruzioni.append(IstruzioneFiglia(t, filtro));
    istruzioni.append(IstruzioneTestata(filtro));
    return istruzioni;
}

QString Cascata::IstruzioneFiglia(const TabellaDocumento& tabella, const FiltroCancellazione& filtro) const
{
    // The header first, then each table down to the table's parent.
    const QList<const TabellaDocumento*> catena = Antenati(tabella);
    QString da = m_testata;
    for (auto it = catena.crbegin(); it != catena.crend(); ++it) {
        const TabellaDocumento* t = *it;
        da += QStringLiteral(" INNER JOIN ") + t->tabella + QStringLiteral(" ON ")
              + Uguaglianze(t->tabella, t->padre, t->legame);
    }
    // Joined even when no condition names them, so a header without a match in one of these tables
    // keeps its child rows, just as IstruzioneTestata keeps the header.
    for (const Giunzione& g : m_giunzioni) {
        da += QStringLiteral(" INNER JOIN ") + g.tabella + QStringLiteral(" ON ") + m_testata + u'.' + g.colonnaTestata
              + QStringLiteral(" = ") + g.tabella + u'.' + g.colonna;
    }
    QString dove = Uguaglianze(tabella.tabella, tabella.padre, tabella.legame);
    if (!filtro.Condizioni().isEmpty()) dove += QStringLiteral(" AND ") + filtro.Testo();
    return QStringLiteral("DELETE FROM ") + tabella.tabella + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM ") + da
           + QStringLiteral(" WHERE ") + dove + u')';
}

QString Cascata::IstruzioneTestata(const FiltroCancellazione& filtro) const
{
    QStringList suTestata;
    QStringList suGiunte;
    // A condition on a joined table cannot stand directly in this DELETE, which names only the
    // header; it goes inside that table's EXISTS below.
    for (const Condizione& c : filtro.Condizioni()) (Giunta(c.tabella) ? suGiunte : suTestata).append(c.Testo());
    for (const Giunzione& g : m_giunzioni) {
        QStringList dove{g.tabella + u'.' + g.colonna + QStringLiteral(" = ") + m_testata + u'.' + g.colonnaTestata};
        for (const Condizione& c : filtro.Condizioni())
            if (c.tabella.compare(g.tabella, Qt::CaseInsensitive) == 0) dove.append(c.Testo());
        suTestata.append(QStringLiteral("EXISTS (SELECT 1 FROM ") + g.tabella + QStringLiteral(" WHERE ")
                         + dove.join(QStringLiteral(" AND ")) + u')');
    }
    QString istruzione = QStringLiteral("DELETE FROM ") + m_testata;
    if (!suTestata.isEmpty()) istruzione += QStringLiteral(" WHERE ") + suTestata.join(QStringLiteral(" AND "));
    return istruzione;
}

// Climbs from the parent towards the header, nearest ancestor first; a table directly under the
// header gives an empty list. With C under B, B under A and A under the header, C yields B, A,
// which IstruzioneFiglia reads backwards to join A before B.
QList<const TabellaDocumento*> Cascata::Antenati(const TabellaDocumento& tabella) const
{
    QList<const TabellaDocumento*> catena;
    QString padre = tabella.padre;
    while (padre.compare(m_testata, Qt::CaseInsensitive) != 0) {
        const TabellaDocumento* t = Tabella(padre);
        // Without the test for a table already met, a loop among the parents would never end.
        if (!t || catena.contains(t))
            throw ErroreRuntime(5, QStringLiteral("La tabella %1 non è legata alla testata %2").arg(tabella.tabella, m_testata),
                                QStringLiteral("Cascata"));
        catena.append(t);
        padre = t->padre;
    }
    return catena;
}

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
