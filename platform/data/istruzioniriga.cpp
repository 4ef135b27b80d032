#include "platform/data/istruzioniriga.h"

#include "platform/data/sqldialetto.h"

#include <QStringList>

namespace IstruzioniRiga {

namespace {

QString Nome(Dialetto dialetto, const Tabella& tabella, int colonna)
{
    return SqlDialetto::Identificatore(dialetto, tabella.colonne[colonna].nome);
}

QString CondizioneChiave(Dialetto dialetto, const Tabella& tabella)
{
    QStringList parti;
    for (int k : tabella.chiave) parti << Nome(dialetto, tabella, k) + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + parti.join(QStringLiteral(" AND "));
}

}  // namespace

QString Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    QStringList assegnazioni;
    for (int c : colonne) assegnazioni << Nome(dialetto, tabella, c) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + SqlDialetto::Identificatore(dialetto, tabella.nome) + QStringLiteral(" SET ")
           + assegnazioni.join(QStringLiteral(", ")) + CondizioneChiave(dialetto, tabella);
}

QString Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    const QString nomeTabella = SqlDialetto::Identificatore(dialetto, tabella.nome);
    if (colonne.isEmpty()) return QStringLiteral("INSERT INTO ") + nomeTabella + QStringLiteral(" DEFAULT VALUES");
    QStringList nomi;
    QStringList segnaposto;
    for (int c : colonne) {
        nomi << Nome(dialetto, tabella, c);
        segnaposto << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + nomeTabella + QStringLiteral(" (") + nomi.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + segnaposto.join(QStringLiteral(", ")) + u')';
}

QString Elimina(Dialetto dialetto, const Tabella& tabella)
{
    return QStringLiteral("DELETE FROM ") + SqlDialetto::Identificatore(dialetto, tabella.nome)
           + CondizioneChiave(dialetto, tabella);
}

QString Rileggi(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    QStringList nomi;
    for (int c : colonne) nomi << Nome(dialetto, tabella, c);
    return QStringLiteral("SELECT ") + nomi.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
           + SqlDialetto::Identificatore(dialetto, tabella.nome) + CondizioneChiave(dialetto, tabella);
}

const QString& Note::Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    return Trova(false, dialetto, tabella, colonne);
}

const QString& Note::Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    return Trova(true, dialetto, tabella, colonne);
}

const QString& Note::Trova(bool inserimento, Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    for (const Voce& voce : m_voci) {
        if (voce.tabella == &tabella && voce.inserimento == inserimento && voce.colonne == colonne) return voce.sql;
    }
    // A query writes few sets of columns; one that keeps changing them starts over.
    constexpr size_t Massimo = 32;
    if (m_voci.size() >= Massimo) m_voci.clear();
    QString sql = inserimento ? IstruzioniRiga::Inserisci(dialetto, tabella, colonne)
                              : IstruzioniRiga::Aggiorna(dialetto, tabella, colonne);
    m_voci.push_back({&tabella, inserimento, colonne, std::move(sql)});
    return m_voci.back().sql;
}

}  // namespace IstruzioniRiga
