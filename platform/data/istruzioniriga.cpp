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

}  // namespace IstruzioniRiga
