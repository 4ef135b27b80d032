#include "platform/data/sessioneazienda.h"

#include "platform/data/connessione.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/recinto.h"
#include "platform/util/errore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace {

const QString kTabella = QStringLiteral("SessioniAzienda");

// How long the row of an ended session is kept, for whoever looks into why a program stopped.
constexpr qint64 kSecondiSessioneTerminata = 24 * 3600;

// How long an opening waits for another program's write before it leaves
// its session to its first write transaction: enough for the short
// transactions of many programs opening at once on a busy machine.
constexpr std::chrono::milliseconds kAttesaApertura(2000);

}  // namespace

const QStringList& TabelleDelleSessioni()
{
    static const QStringList tabelle = {kTabella, QStringLiteral("PreseSessioni"), QStringLiteral("AperturaInRete")};
    return tabelle;
}

SessioneAzienda::SessioneAzienda(Connessione& connessione, const FileAperto& file)
    : m_connessione(connessione),
      m_voce(file.Presenza().VocePropria()),
      m_altri(file.Presenza().Altri()),
      m_cartella(PresenzaPropria::Cartella(file.File())),
      m_rete(file.Rete())
{
    if (!m_connessione.CatalogoConn().TabellaDi(kTabella)) return;
    m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        m_connessione.InTransazioneDiServizio([this] { Scrivi(); }, kAttesaApertura);
    } catch (const ErroreRuntime& errore) {
        m_riga = Riga::DaScrivere;
        // Another program writes: the first write transaction records the session.
        if (errore.numero() != ErroriDb::DatiBloccati) throw;
        return;
    }
    m_riga = Riga::Scritta;
}

void SessioneAzienda::Scrivi()
{
    const ProcessoPresente processo = QuestoProcesso();
    const QDateTime adesso = QDateTime::currentDateTime();
    Esegui(QStringLiteral("DELETE FROM PreseSessioni WHERE IdSessione IN (SELECT IdSessione FROM SessioniAzienda "
                          "WHERE Terminata IS NOT NULL AND Fine < ?)"),
           {adesso.addSecs(-kSecondiSessioneTerminata)});
    Esegui(QStringLiteral("DELETE FROM SessioniAzienda WHERE Terminata IS NOT NULL AND Fine < ?"),
           {adesso.addSecs(-kSecondiSessioneTerminata)});
    Esegui(QStringLiteral("INSERT INTO SessioniAzienda (IdSessione, Voce, Host, Utente, Postazione, Inizio) "
                          "VALUES (?, ?, ?, ?, ?, ?)"),
           {m_id, m_voce ? m_voce->Nome() : QString(), processo.host, processo.utente, processo.postazione, adesso});
    if (m_rete) {
        Esegui(QStringLiteral("INSERT OR REPLACE INTO AperturaInRete (Host, Ora) VALUES (?, ?)"),
               {processo.host, adesso});
    }
    m_chi = processo.utente + u'\n' + processo.postazione;
    m_riga = Riga::InTransazione;
    // Committed with the transaction; a rollback leaves the row to be written again.
    m_connessione.DopoConferma([this] { m_riga = Riga::Scritta; });
}

SessioneAzienda::~SessioneAzienda()
{
    if (!Scritta() || Terminata()) return;
    try {
        m_connessione.InTransazioneDiServizio([this] {
            Esegui(QStringLiteral("DELETE FROM PreseSessioni WHERE IdSessione = ?"), {m_id});
            Esegui(QStringLiteral("DELETE FROM SessioniAzienda WHERE IdSessione = ?"), {m_id});
        });
    } catch (const std::exception& errore) {
        // Left behind, the row is ended by the next take-over and then removed.
        qWarning("Sessione dell'azienda non rimossa alla chiusura: %s", errore.what());
    }
}

long SessioneAzienda::Esegui(const QString& sql, const QList<QVariant>& valori)
{
    return m_connessione.EseguiDiServizio(sql, valori);
}

bool SessioneAzienda::Terminata() const
{
    return RecintoAttivo() && (m_terminata || (m_voce && m_voce->Terminata()));
}

void SessioneAzienda::PrimaDiScrivere()
{
    if (Registrata() && Terminata()) throw ErroreTermine();
}

ErroreRuntime SessioneAzienda::ErroreTermine() const
{
    // Ended by a take-over, or without an entry: the others took it for stalled.
    if (m_terminata || !m_voce) return ErroreProgrammaTerminato();
    return m_voce->ErroreTermine();
}

bool SessioneAzienda::VoceTolta() const
{
    return m_voce && !QFileInfo::exists(m_cartella + u'/' + m_voce->Nome());
}

void SessioneAzienda::DopoUnErrore(const ErroreRuntime& errore)
{
    PrimaDiScrivere();
    const long numero = errore.numero();
    const bool delFile = numero == ErroriDb::ErroreDisco || numero == ErroriDb::FileNonTrovato
                         || numero == ErroriDb::FormatoNonRiconosciuto;
    if (!delFile || !Registrata() || !RecintoAttivo() || !VoceTolta()) return;
    m_terminata = true;
    throw ErroreProgrammaTerminato();
}

void SessioneAzienda::Verifica()
{
    if (!Registrata()) return;
    if (!Scritta()) {
        // Recorded late, in the program's first write transaction: only when
        // the program finds itself still running for the others, its entry
        // there and rewritten on time; a stall the others took for an end
        // shows there (presenzapropria.h).
        PrimaDiScrivere();
        if (RecintoAttivo() && VoceTolta()) {
            m_terminata = true;
            throw ErroreProgrammaTerminato();
        }
        Scrivi();
        return;
    }
    if (!RecintoAttivo()) return;
    PrimaDiScrivere();
    const QList<QVariant> riga =
        m_connessione.LeggiRiga(QStringLiteral("SELECT Terminata FROM SessioniAzienda WHERE IdSessione = ?"), {m_id});
    if (!riga.isEmpty() && riga.first().isNull()) return;
    m_terminata = true;
    throw ErroreProgrammaTerminato();
}

// Before a take-over, every other entry is decided: alive (its counter seen
// to change), or stale and so removed. An entry not yet judged (a program
// just started watches them all for a period; a stalled one stays so until
// it is stale) would otherwise keep a stalled program's session alive while
// the step acts. Watched outside any transaction: a few seconds at most.
void SessioneAzienda::AttendiVociDecise()
{
    const QList<QVariant> altre = m_connessione.LeggiRiga(
        QStringLiteral("SELECT count(*) FROM SessioniAzienda WHERE Terminata IS NULL AND IdSessione <> ?"), {m_id});
    if (altre.value(0).toLongLong() == 0) return;
    m_altri->TutteDecise();
}

SessioneAzienda::VociLette SessioneAzienda::Voci()
{
    VociLette voci;
    for (const AltraPresenza& altra : m_altri->Leggi()) (altra.fermaTenuta ? voci.ferme : voci.vive).insert(altra.nome);
    if (m_voce) voci.vive.insert(m_voce->Nome());
    return voci;
}

// The sessions are read first, then the entries: an opening records its
// session only after its entry is written, and it cannot record it while
// this transaction holds the company.
void SessioneAzienda::TerminaAbbandonateQui()
{
    const QList<QList<QVariant>> sessioni = m_connessione.LeggiRigheLette(
        QStringLiteral("SELECT IdSessione, Voce FROM SessioniAzienda WHERE Terminata IS NULL AND IdSessione <> ?"),
        {m_id});
    if (sessioni.isEmpty()) return;
    const VociLette voci = Voci();
    const QDateTime adesso = QDateTime::currentDateTime();
    for (const QList<QVariant>& sessione : sessioni) {
        const QString voce = sessione.value(1).toString();
        if (!voce.isEmpty() && voci.vive.contains(voce)) continue;
        // Missing from a listing the share may serve late, yet there when
        // opened by name: not ended. An entry judged stale but kept (its way
        // lacks the locks) is there by design: its program is ended all the same.
        if (!voce.isEmpty() && !voci.ferme.contains(voce) && QFileInfo::exists(m_cartella + u'/' + voce)) continue;
        Esegui(QStringLiteral("UPDATE SessioniAzienda SET Terminata = 'S', Fine = ? WHERE IdSessione = ?"),
               {adesso, sessione.value(0)});
    }
}

void SessioneAzienda::TerminaAbbandonate()
{
    if (!Registrata()) return;
    AttendiVociDecise();
    m_connessione.InTransazioneDiServizio([this] { TerminaAbbandonateQui(); });
}

std::optional<AltraSessione> SessioneAzienda::Prendi(const QString& chiave)
{
    if (!Registrata()) return std::nullopt;
    AttendiVociDecise();
    std::optional<AltraSessione> altra;
    QString scritto;
    m_connessione.InTransazioneDiServizio([&] {
        // Read here: a session written late, as this transaction began, wrote it.
        scritto = m_chi;
        TerminaAbbandonateQui();
        const ProcessoPresente processo = QuestoProcesso();
        const QString chi = processo.utente + u'\n' + processo.postazione;
        // Who claims, for the refusal another program may have to show.
        if (chi != m_chi) {
            Esegui(QStringLiteral("UPDATE SessioniAzienda SET Utente = ?, Postazione = ? WHERE IdSessione = ?"),
                   {processo.utente, processo.postazione, m_id});
            scritto = chi;
        }
        const QList<QVariant> titolare = m_connessione.LeggiRiga(
            QStringLiteral(
                "SELECT s.Utente, s.Postazione, s.Host, s.Voce FROM PreseSessioni p JOIN SessioniAzienda s ON "
                "s.IdSessione = p.IdSessione WHERE p.Chiave = ? AND p.IdSessione <> ? AND s.Terminata "
                "IS NULL"),
            {chiave, m_id});
        if (titolare.isEmpty()) {
            Esegui(QStringLiteral("INSERT OR IGNORE INTO PreseSessioni (Chiave, IdSessione) VALUES (?, ?)"),
                   {chiave, m_id});
        } else {
            altra = AltraSessione{.utente = titolare.value(0).toString(),
                                  .postazione = titolare.value(1).toString(),
                                  .host = titolare.value(2).toString(),
                                  .voce = titolare.value(3).toString()};
        }
    });
    m_chi = scritto;
    return altra;
}

void SessioneAzienda::Lascia(const QString& chiave)
{
    // A session never written holds no claim: Prendi writes it first.
    if (m_riga == Riga::DaScrivere || Terminata()) return;
    try {
        m_connessione.InTransazioneDiServizio([&] {
            Esegui(QStringLiteral("DELETE FROM PreseSessioni WHERE Chiave = ? AND IdSessione = ?"), {chiave, m_id});
        });
    } catch (const std::exception& errore) {
        qWarning("Presa non tolta dall'azienda: %s", errore.what());
    }
}
