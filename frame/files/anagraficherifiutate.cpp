/*
 * Stores each refused record under one joined, case-folded string; storing and searching must both
 * build it with Chiave().
 */
#include "frame/files/anagraficherifiutate.h"

namespace {

QString Chiave(const QStringList& parti)
{
    // The separator keeps "1", "23" apart from "12", "3".
    return parti.join(QChar(0x1f)).toCaseFolded();
}

}  // namespace

void AnagraficheRifiutate::Aggiungi(const QStringList& chiave, const QString& motivo)
{
    // A record refused twice keeps the later reason.
    m_motivi.insert(Chiave(chiave), motivo);
}

std::optional<QString> AnagraficheRifiutate::Motivo(const QList<QStringList>& chiavi) const
{
    if (m_motivi.isEmpty()) return std::nullopt;
    for (const QStringList& chiave : chiavi) {
        const auto trovato = m_motivi.constFind(Chiave(chiave));
        if (trovato != m_motivi.constEnd()) return *trovato;
    }
    return std::nullopt;
}
