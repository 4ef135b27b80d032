/*
 * Merges presence entries and database sessions into one list in two passes. The first places the
 * entries and records each one's position by name in perVoce; the second uses those positions to
 * replace an entry that names nobody, or appends a session that has no entry.
 */
#include "platform/data/chihailfile.h"

#include <QHash>

namespace {

// An entry that names nobody: no user, and no workstation or host to show.
bool SenzaNome(const AltraPresenza& voce)
{
    const ProcessoPresente& processo = voce.contenuto.processo;
    return processo.utente.trimmed().isEmpty() && processo.PostazioneDaMostrare().trimmed().isEmpty();
}

AltraPresenza DallaSessione(const AltraSessione& sessione)
{
    AltraPresenza altra;
    altra.nome = sessione.voce;
    altra.contenuto.processo.utente = sessione.utente;
    altra.contenuto.processo.postazione = sessione.postazione;
    altra.contenuto.processo.host = sessione.host;
    return altra;
}

}  // namespace

QList<AltraPresenza> ChiHaIlFile(const QList<AltraPresenza>& voci, const QList<AltraSessione>& sessioni,
                                 const QString& propria)
{
    QList<AltraPresenza> chi;
    QHash<QString, qsizetype> perVoce;
    for (const AltraPresenza& voce : voci) {
        const auto trovata = perVoce.constFind(voce.nome);
        if (trovata != perVoce.constEnd()) {
            // Overwriting in place keeps the position of the first reading, so the indexes in
            // perVoce stay valid.
            chi[*trovata] = voce;
            continue;
        }
        perVoce.insert(voce.nome, chi.size());
        chi.append(voce);
    }
    QHash<QString, bool> dallaSessione;
    for (const AltraSessione& sessione : sessioni) {
        if (!propria.isEmpty() && sessione.voce == propria) continue;
        // The first session of an entry decides for it. Sessions with an empty voce cannot be
        // matched to each other, so each is listed: A, A, "", "" without entries gives three
        // items.
        if (!sessione.voce.isEmpty() && dallaSessione.contains(sessione.voce)) continue;
        const auto trovata = sessione.voce.isEmpty() ? perVoce.constEnd() : perVoce.constFind(sessione.voce);
        if (trovata == perVoce.constEnd()) {
            chi.append(DallaSessione(sessione));
        } else if (SenzaNome(chi.at(*trovata))) {
            chi[*trovata] = DallaSessione(sessione);
        }
        dallaSessione.insert(sessione.voce, true);
    }
    return chi;
}
