#include "frame/locks/marchepresenza.h"

#include "platform/data/periodopresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/util/errore.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

bool TieneUna(const QList<AltraPresenza>& altre, quint64 impronta)
{
    for (const AltraPresenza& altra : altre)
        if (altra.contenuto.Tiene(impronta)) return true;
    return false;
}

}  // namespace

bool MarchePresenza::DaLeggere(const AltraPresenza& altra) const
{
    const ContenutoPresenza& contenuto = altra.contenuto;
    if (altra.fermaTenuta) return false;
    return !m_sistema || !contenuto.leggibile || !contenuto.marche
           || contenuto.processo.macchina != QuestoProcesso().macchina;
}

QList<AltraPresenza> MarchePresenza::DaLeggere(const QList<AltraPresenza>& altre) const
{
    QList<AltraPresenza> lette;
    for (const AltraPresenza& altra : altre)
        if (DaLeggere(altra)) lette.append(altra);
    return lette;
}

MarchePresenza::MarchePresenza(std::shared_ptr<SedeMarche> sistema, std::weak_ptr<PresenzaPropria> voce,
                               const QString& errore, std::shared_ptr<OsservatorePresenze> altri)
    : m_sistema(std::move(sistema)),
      m_voce(std::move(voce)),
      m_errore(errore.isEmpty() ? QStringLiteral("Il programma non ha la sua presenza sull'azienda, che è stata "
                                                 "chiusa.")
                                : errore),
      m_altri(std::move(altri))
{
}

bool MarchePresenza::Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo)
{
    if (m_sistema && !m_sistema->Cambia(chiave, prima, dopo)) return false;
    const bool nuovaPresa = dopo.presa && !prima.presa;
    const bool nuovoLavoro = dopo.lavoro && !prima.lavoro;
    // What the others must know before this program acts on the key.
    const bool subito = nuovaPresa || (nuovoLavoro && !m_sistema);
    const std::shared_ptr<PresenzaPropria> voce = m_voce.lock();
    const quint64 impronta = chiave.Impronta();
    // Back to what was held, in the entry and in the marks (giving up is never refused).
    const auto ritira = [&] {
        if (voce) {
            voce->Presa(impronta, prima.presa);
            voce->Lavoro(impronta, prima.lavoro);
        }
        if (m_sistema) m_sistema->Cambia(chiave, dopo, prima);
    };
    if (!voce) {
        if (!subito) return true;
        ritira();
        throw ErroreRuntime(3000, m_errore, QStringLiteral("MarcheLavori"));
    }
    voce->Presa(impronta, dopo.presa);
    voce->Lavoro(impronta, dopo.lavoro);
    bool conflitto = false;
    try {
        if (subito) {
            // One rewrite of the entry, in place: giving the key up later
            // reaches the entry with its next periodic rewrite.
            voce->Pubblica();
            // A claim yields to any other holder; a job only to another's claim.
            conflitto = !m_altri
                             ->Decise([this, nuovaPresa, impronta](const AltraPresenza& altra) {
                                 const ContenutoPresenza& contenuto = altra.contenuto;
                                 return DaLeggere(altra)
                                        && (nuovaPresa ? contenuto.Tiene(impronta) : contenuto.Prende(impronta));
                             })
                             .isEmpty();
            if (conflitto) {
                ritira();
                // At once, so that the other claim, watching this one, may go on.
                voce->Pubblica();
            }
        } else if (nuovoLavoro) {
            for (const AltraPresenza& altra : DaLeggere(m_altri->Ultime()))
                conflitto = conflitto || altra.contenuto.Prende(impronta);
            if (conflitto) ritira();
        }
    } catch (const ErroreRuntime&) {
        if (!conflitto) ritira();
        throw;
    }
    return !conflitto;
}

QList<AltraPresenza> MarchePresenza::Altre()
{
    return m_altri->Leggi();
}

std::function<bool(const ChiaveLavoro&)> MarchePresenza::LettoreAltrui()
{
    std::function<bool(const ChiaveLavoro&)> sistema = m_sistema ? m_sistema->LettoreAltrui() : nullptr;
    return [sistema, altre = DaLeggere(Altre())](const ChiaveLavoro& chiave) {
        return (sistema && sistema(chiave)) || TieneUna(altre, chiave.Impronta());
    };
}

bool MarchePresenza::Altrui(const ChiaveLavoro& chiave)
{
    if (m_sistema && m_sistema->Altrui(chiave)) return true;
    // With the marks, the entries as last read: a new row does not wait for the disk.
    if (!m_sistema) return TieneUna(DaLeggere(Altre()), chiave.Impronta());
    return TieneUna(DaLeggere(m_altri->Ultime()), chiave.Impronta());
}

std::optional<TitolareLavoro> MarchePresenza::Titolare(const ChiaveLavoro& chiave)
{
    // A program that keeps operating-system marks writes a job's key in its
    // entry at the entry's next rewrite: a refusal that came from its mark
    // waits for that rewrite, two periods at most, to name the program.
    const quint64 impronta = chiave.Impronta();
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        QList<AltraPresenza> altre;
        try {
            altre = Altre();
        } catch (const ErroreRuntime&) {
            // The entries cannot be read now: the refusal names nobody.
            return std::nullopt;
        }
        std::stable_partition(altre.begin(), altre.end(), [](const AltraPresenza& altra) { return altra.viva; });
        for (const AltraPresenza& altra : altre) {
            const ContenutoPresenza& contenuto = altra.contenuto;
            if (altra.fermaTenuta || !contenuto.leggibile || !contenuto.Tiene(impronta)) continue;
            return TitolareLavoro{.utente = contenuto.processo.utente,
                                  .postazione = contenuto.processo.PostazioneDaMostrare(),
                                  .stessaMacchina = !contenuto.processo.macchina.isEmpty()
                                                    && contenuto.processo.macchina == QuestoProcesso().macchina};
        }
        if (tempo.elapsed() >= 2 * qint64(PeriodoPresenze())) return std::nullopt;
        QThread::msleep(50);
    }
}
