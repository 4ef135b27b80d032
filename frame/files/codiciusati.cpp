/*
 * Gathers distinct keys and turns them into batches of SQL conditions. m_chiavi holds the keys as
 * first spelled and in order, m_visti their folded form for the duplicate test; both grow only in
 * Aggiungi(), which Unisci() also goes through.
 */
#include "frame/files/codiciusati.h"

#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

void CodiciUsati::Aggiungi(const QStringList& chiave)
{
    bool vuota = true;
    for (const QString& parte : chiave) vuota = vuota && parte.trimmed().isEmpty();
    // Only a key blank in every part is dropped; one filled part keeps it whole.
    if (vuota) return;
    const QString unita = chiave.join(QChar(0x1F)).toCaseFolded();
    if (m_visti.contains(unita)) return;
    m_visti.insert(unita);
    m_chiavi.append(chiave);
}

void CodiciUsati::Unisci(const CodiciUsati& altri)
{
    for (const QStringList& chiave : altri.m_chiavi) Aggiungi(chiave);
}

QStringList CodiciUsati::Condizioni(const ContestoAzienda& contesto, const QStringList& colonne, int massimo) const
{
    QStringList lotti;
    QStringList parti;
    int contatore = 0;
    for (const QStringList& chiave : m_chiavi) {
        QStringList test;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            test << SqlDialetto::NomeSql(contesto.dialetto, colonne[i]) + QStringLiteral(" = ")
                        + contesto.Lit(chiave.value(i), TipoTesto);
        }
        parti << (test.size() == 1 ? test[0] : QStringLiteral("(") + test.join(QStringLiteral(" And ")) + u')');
        contatore += int(test.size());
        // Tested after a whole key is added, so a key is never split: with three columns and 80, a
        // batch closes at 27 keys, or 81 tests.
        if (contatore >= massimo) {
            lotti << parti.join(QStringLiteral(" Or "));
            parti.clear();
            contatore = 0;
        }
    }
    if (!parti.isEmpty()) lotti << parti.join(QStringLiteral(" Or "));
    return lotti;
}
