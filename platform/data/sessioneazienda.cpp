#include "platform/data/sessioneazienda.h"

#include "platform/data/connessione.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/recinto.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QUuid>

namespace {

const QString kTabella = QStringLiteral("SessioniAzienda");

// How long the row of an ended session is kept, for whoever looks into why a program stopped.
constexpr qint64 kSecondiSessioneTerminata = 24 * 3600;

constexpr unsigned long kMillisecondiTraLetture = 50;

}  // namespace

const QStringList& TabelleDelleSessioni()
{
    static const QStringList tabelle = {kTabella, QStringLiteral("PreseSessioni"), QStringLiteral("AperturaInRete")};
    return tabelle;
}

SessioneAzienda::SessioneAzienda(Connessione& connessione, std::shared_ptr<PresenzaPropria> voce, bool rete)
    : m_connessione(connessione), m_voce(std::move(voce))
{
    if (!m_connessione.CatalogoConn().TabellaDi(kTabella)) return;
    m_cartella = PresenzaPropria::Cartella(m_connessione.Database().databaseName());
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ProcessoPresente processo = QuestoProcesso();
    const QDateTime adesso = QDateTime::currentDateTime();
    m_connessione.InTransazioneDiServizio([&] {
        Scrivi(QStringLiteral("DELETE FROM PreseSessioni WHERE IdSessione IN (SELECT IdSessione FROM SessioniAzienda "
                              "WHERE Terminata IS NOT NULL AND Fine < ?)"),
               {adesso.addSecs(-kSecondiSessioneTerminata)});
        Scrivi(QStringLiteral("DELETE FROM SessioniAzienda WHERE Terminata IS NOT NULL AND Fine < ?"),
               {adesso.addSecs(-kSecondiSessioneTerminata)});
        Scrivi(QStringLiteral("INSERT INTO SessioniAzienda (IdSessione, Voce, Host, Utente, Postazione, Inizio) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {id, m_voce ? m_voce->Nome() : QString(), processo.host, processo.utente, processo.postazione, adesso});
        if (rete) {
            Scrivi(QStringLiteral("INSERT OR REPLACE INTO AperturaInRete (Host, Ora) VALUES (?, ?)"),
                   {processo.host, adesso});
        }
    });
    m_id = id;
    m_chi = processo.utente + u'\n' + processo.postazione;
}

SessioneAzienda::~SessioneAzienda()
{
    if (!Registrata() || Terminata()) return;
    try {
        m_connessione.InTransazioneDiServizio([this] {
            Scrivi(QStringLiteral("DELETE FROM PreseSessioni WHERE IdSessione = ?"), {m_id});
            Scrivi(QStringLiteral("DELETE FROM SessioniAzienda WHERE IdSessione = ?"), {m_id});
        });
    } catch (const std::exception& errore) {
        // Left behind, the row is ended by the next take-over and then removed.
        qWarning("Sessione dell'azienda non rimossa alla chiusura: %s", errore.what());
    }
}

long SessioneAzienda::Scrivi(const QString& sql, const QList<QVariant>& valori)
{
    return m_connessione.EseguiDiServizio(sql, valori);
}

bool SessioneAzienda::Terminata() const
{
    return RecintoAttivo() && (m_terminata || (m_voce && m_voce->Terminata()));
}

void SessioneAzienda::PrimaDiScrivere()
{
    if (Registrata() && Terminata()) throw ErroreProgrammaTerminato();
}

void SessioneAzienda::Verifica()
{
    if (!Registrata() || !RecintoAttivo()) return;
    PrimaDiScrivere();
    const QList<QVariant> riga =
        m_connessione.LeggiRiga(QStringLiteral("SELECT Terminata FROM SessioniAzienda WHERE IdSessione = ?"), {m_id});
    if (!riga.isEmpty() && riga.first().isNull()) return;
    m_terminata = true;
    throw ErroreProgrammaTerminato();
}

QList<AltraPresenza> SessioneAzienda::Altre()
{
    if (m_voce) return m_voce->Altre();
    // Without an entry of its own the program reads the others itself.
    if (!m_lettore) m_lettore = std::make_unique<OsservatorePresenze>(m_cartella);
    return m_lettore->Leggi();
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
    for (;;) {
        bool indecisa = false;
        for (const AltraPresenza& altra : Altre()) indecisa = indecisa || !(altra.viva || altra.senzaBlocchiComuni);
        if (!indecisa) return;
        QThread::msleep(kMillisecondiTraLetture);
    }
}

QStringList SessioneAzienda::VociVive()
{
    QStringList vive;
    for (const AltraPresenza& altra : Altre()) vive << altra.nome;
    if (m_voce) vive << m_voce->Nome();
    return vive;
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
    const QSet<QString> vive = [this] {
        const QStringList nomi = VociVive();
        return QSet<QString>(nomi.begin(), nomi.end());
    }();
    const QDateTime adesso = QDateTime::currentDateTime();
    for (const QList<QVariant>& sessione : sessioni) {
        const QString voce = sessione.value(1).toString();
        if (!voce.isEmpty() && vive.contains(voce)) continue;
        // Missing from a listing the share may serve late, yet there when opened by name: not ended.
        if (!voce.isEmpty() && QFileInfo::exists(m_cartella + u'/' + voce)) continue;
        Scrivi(QStringLiteral("UPDATE SessioniAzienda SET Terminata = 'S', Fine = ? WHERE IdSessione = ?"),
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
    QString scritto = m_chi;
    m_connessione.InTransazioneDiServizio([&] {
        TerminaAbbandonateQui();
        const ProcessoPresente processo = QuestoProcesso();
        const QString chi = processo.utente + u'\n' + processo.postazione;
        // Who claims, for the refusal another program may have to show.
        if (chi != m_chi) {
            Scrivi(QStringLiteral("UPDATE SessioniAzienda SET Utente = ?, Postazione = ? WHERE IdSessione = ?"),
                   {processo.utente, processo.postazione, m_id});
            scritto = chi;
        }
        const QList<QVariant> titolare = m_connessione.LeggiRiga(
            QStringLiteral("SELECT s.Utente, s.Postazione, s.Host FROM PreseSessioni p JOIN SessioniAzienda s ON "
                           "s.IdSessione = p.IdSessione WHERE p.Chiave = ? AND p.IdSessione <> ? AND s.Terminata "
                           "IS NULL"),
            {chiave, m_id});
        if (titolare.isEmpty()) {
            Scrivi(QStringLiteral("INSERT OR IGNORE INTO PreseSessioni (Chiave, IdSessione) VALUES (?, ?)"),
                   {chiave, m_id});
        } else {
            altra = AltraSessione{.utente = titolare.value(0).toString(),
                                  .postazione = titolare.value(1).toString(),
                                  .host = titolare.value(2).toString()};
        }
    });
    m_chi = scritto;
    return altra;
}

void SessioneAzienda::Lascia(const QString& chiave)
{
    if (!Registrata() || Terminata()) return;
    try {
        m_connessione.InTransazioneDiServizio([&] {
            Scrivi(QStringLiteral("DELETE FROM PreseSessioni WHERE Chiave = ? AND IdSessione = ?"), {chiave, m_id});
        });
    } catch (const std::exception& errore) {
        qWarning("Presa non tolta dall'azienda: %s", errore.what());
    }
}
