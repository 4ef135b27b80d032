#include "jobs/recovery/run/presapasso.h"

#include "frame/core/motivosolalettura.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/fileaperto.h"
#include "platform/data/processopresente.h"
#include "platform/data/sessioneazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A DDT-to-invoice run ("0") is recovered as a whole, whichever of its rows
// is selected: its step works on every row of the run's user.
bool DiCorsa(const StatoRipristino& stato)
{
    return stato.dialogo == DialogoRipristino::Fatture && StessoCodice(stato.riga.padre.gestione, QStringLiteral("0"));
}

// The kind of a selected row that names only its job code, year and number
// (a caller that did not read the list): the kind of the document's own row
// of that job; empty when there is none.
QString TipoDelLavoro(const StatoRipristino& stato, const VoceGiornale& voce)
{
    Cursore cursore(*stato.contesto.db, stato.contesto.connessione,
                    QStringLiteral("SELECT Tipo FROM LockGest WHERE UPPER(TRIM(Gestione)) = ")
                        + stato.contesto.Lit(voce.gestione.trimmed().toUpper(), TipoTesto)
                        + QStringLiteral(" AND Anno = ") + stato.contesto.Lit(voce.anno, TipoIntero)
                        + QStringLiteral(" AND NumReg = ")
                        + stato.contesto.Lit(static_cast<qlonglong>(voce.numReg), TipoLungo)
                        + QStringLiteral(" AND COALESCE(TRIM(PadreTipo), '') = '' ORDER BY Tipo"));
    return cursore.Avanza() ? cursore.Valore(0).toString().trimmed() : QString();
}

// The journal row of the selected job as it is now: nothing when it is gone,
// or when the key now holds another job (another job code, or another time
// where the list read one).
std::optional<VoceGiornale> Attuale(const StatoRipristino& stato, const VoceGiornale& voce)
{
    std::optional<VoceGiornale> attuale = LeggiVoceGiornale(
        stato.contesto, voce.tipo.isEmpty() ? TipoDelLavoro(stato, voce) : voce.tipo, voce.anno, voce.numReg);
    if (!attuale || !StessoCodice(attuale->gestione, voce.gestione)) return std::nullopt;
    const QString secondi = QStringLiteral("yyyyMMddhhmmss");
    if (voce.ora.isValid() && voce.ora.toString(secondi) != attuale->ora.toString(secondi)) return std::nullopt;
    return attuale;
}

// Whether another program runs a row of the user's DDT-to-invoice run:
// InCorso when one does (with who, where it tells), else Incerta when a row
// of the run is recent and may still run where this program cannot see it.
std::pair<VitaLavoro, std::optional<TitolareLavoro>> VitaCorsa(const StatoRipristino& stato)
{
    const VitaLavori vita(stato.contesto);
    VitaLavoro esito = vita.Di(stato.riga.padre);
    if (esito == VitaLavoro::InCorso) return {esito, vita.Titolare(stato.riga.padre)};
    Cursore cursore(*stato.contesto.db, stato.contesto.connessione,
                    QStringLiteral("SELECT Tipo, Anno, NumReg, Ora FROM LockGest WHERE UPPER(TRIM(Gestione)) = '0'"
                                   " AND Utente = ")
                        + stato.contesto.Lit(stato.riga.padre.utente, TipoTesto));
    while (cursore.Avanza()) {
        VoceGiornale riga;
        riga.tipo = cursore.Valore(0).toString();
        riga.anno = cursore.Valore(1).toInt();
        riga.numReg = static_cast<long>(cursore.Valore(2).toLongLong());
        riga.ora = cursore.Valore(3).toDateTime();
        const VitaLavoro diRiga = vita.Di(riga);
        if (diRiga == VitaLavoro::InCorso) return {diRiga, vita.Titolare(riga)};
        if (diRiga == VitaLavoro::Incerta) esito = diRiga;
    }
    return {esito, std::nullopt};
}

// A program as its session in the company names it: only its host tells its machine.
TitolareLavoro TitolareDaSessione(const AltraSessione& sessione)
{
    return TitolareLavoro{.utente = sessione.utente,
                          .postazione = sessione.postazione.isEmpty() ? sessione.host : sessione.postazione,
                          .stessaMacchina = sessione.host == QuestoProcesso().host};
}

// The programs whose session is not ended while their entry is gone: who
// may hold a job no entry names (a program stalled past its staleness, its
// entry removed while it still holds the job's mark).
QList<AltraSessione> SessioniSenzaVoce(const ContestoAzienda& contesto)
{
    const std::shared_ptr<const FileAperto> file = contesto.db->FileDi(contesto.connessione);
    return file ? file->SessioniSenzaVoce() : QList<AltraSessione>();
}

// The refusal of a job that another program runs: who runs it, where that
// program tells (not the user who started the job, whose name the journal
// row keeps); where it does not, its session in the company, or, where the
// sessions of several programs whose entries are gone name different users
// or workstations, those it may be.
QString InCorso(const ContestoAzienda& contesto, std::optional<TitolareLavoro> titolare)
{
    if (!titolare || titolare->utente.trimmed().isEmpty()) {
        QStringList chi;
        for (const AltraSessione& sessione : SessioniSenzaVoce(contesto)) {
            const TitolareLavoro altro = TitolareDaSessione(sessione);
            const QString nome =
                QStringLiteral("utente %1, postazione %2").arg(altro.utente.trimmed(), altro.postazione.trimmed());
            if (chi.contains(nome)) continue;
            chi << nome;
            titolare = altro;
        }
        if (chi.size() > 1) {
            return QStringLiteral(
                       "Il lavoro è in corso in un altro programma (forse uno tra: %1): riprovare quando sarà "
                       "terminato.")
                .arg(chi.join(QStringLiteral("; ")));
        }
    }
    if (!titolare || titolare->utente.trimmed().isEmpty())
        return QStringLiteral(
            "Il lavoro è in corso in un altro programma (utente e postazione non noti): riprovare "
            "quando sarà terminato.");
    if (titolare->stessaMacchina)
        return QStringLiteral(
                   "Il lavoro è in corso in un altro programma (utente %1): riprovare quando sarà "
                   "terminato.")
            .arg(titolare->utente.trimmed());
    return QStringLiteral(
               "Il lavoro è in corso su un'altra postazione (utente %1, postazione %2): riprovare quando "
               "sarà terminato.")
        .arg(titolare->utente.trimmed(), titolare->postazione.trimmed());
}

// While it lives, the progress window says that the job is being checked:
// a claim on a job that a program has just ended waits a few seconds for its
// marks to go before it is refused, and the user sees why nothing happens.
// Closed before any question or notice of the step.
class VerificaInCorso {
public:
    explicit VerificaInCorso(Avanzamento& avanzamento) : m_avanzamento(avanzamento)
    {
        m_avanzamento.Inizia(0, QStringLiteral("Verifica che il lavoro non sia in corso in un altro programma..."));
    }
    ~VerificaInCorso() { m_avanzamento.Chiudi(); }
    VerificaInCorso(const VerificaInCorso&) = delete;
    VerificaInCorso& operator=(const VerificaInCorso&) = delete;

private:
    Avanzamento& m_avanzamento;
};

QString GiaSbloccata(DialogoRipristino dialogo)
{
    return dialogo == DialogoRipristino::Ddt ? QStringLiteral("Il Ddt è già stato sbloccato")
                                             : QStringLiteral("La Fattura è già stata sbloccata");
}

}  // namespace

VoceGiornale VoceCorsaEvasione(const VoceGiornale& voce)
{
    VoceGiornale corsa;
    corsa.tipo = QStringLiteral("EVASIONE ") + voce.utente.trimmed().toUpper();
    corsa.utente = voce.utente;
    corsa.gestione = voce.gestione;
    return corsa;
}

PresaPasso::PresaPasso(StatoRipristino& stato)
{
    // Every step writes the company: one that cannot be written is told before any question.
    const QString solaLettura = MotivoSolaLettura(stato.contesto);
    if (!solaLettura.isEmpty()) {
        stato.Avviso(QStringLiteral("L'azienda non può essere modificata: %1.\r\nI lavori interrotti si possono "
                                    "riprendere o sbloccare solo quando l'azienda si può modificare.")
                         .arg(solaLettura));
        stato.miEsitoPasso = 1;
        return;
    }
    const VoceGiornale voce = stato.riga.padre;
    const bool corsa = DiCorsa(stato);
    // The row as it is now: the claim names it by its time.
    const std::optional<VoceGiornale> attuale = corsa ? std::optional<VoceGiornale>(voce) : Attuale(stato, voce);
    if (!attuale) {
        stato.Avviso(GiaSbloccata(stato.dialogo));
        stato.miEsitoPasso = 1;
        return;
    }
    const QString utente = attuale->utente.trimmed();
    {
        const VerificaInCorso verifica(stato.avanzamento);
        m_presa = std::make_unique<PresaLavoro>(stato.contesto, corsa ? VoceCorsaEvasione(voce) : *attuale);
    }
    // The run's key has no time of its own: whether it may still run where
    // the company keeps no marks is told by its rows.
    const auto [vita, titolare] = corsa && m_presa->Esito() == VitaLavoro::Ferma
                                      ? VitaCorsa(stato)
                                      : std::pair(m_presa->Esito(), m_presa->Titolare());
    if (vita == VitaLavoro::InCorso) {
        stato.Avviso(InCorso(stato.contesto, titolare));
        stato.miEsitoPasso = 1;
        return;
    }
    // No program is seen holding an uncertain row: nothing tells where its job
    // runs, which may be this very computer (another user of a file this
    // program can only read), so the question names no workstation.
    if (vita == VitaLavoro::Incerta
        && stato.Domanda(QStringLiteral("Il lavoro potrebbe essere ancora in corso (utente %1, iniziato il %2).\r\n"
                                        "Proseguire solo se si è certi che sia stato interrotto.")
                             .arg(utente, attuale->ora.toString(QStringLiteral("dd/MM/yyyy 'alle' hh:mm"))),
                         {QStringLiteral("&Prosegui"), QStringLiteral("&Annulla")})
               != 1) {
        stato.miEsitoPasso = 1;
        return;
    }
    // The run's step reads what is left of the whole run itself, also when
    // the selected row is gone.
    if (corsa) {
        m_ambito = std::make_unique<AmbitoMarche>();
        return;
    }
    // Read again under the claim: another workstation may have ended the job
    // between the first read and the claim.
    const std::optional<VoceGiornale> presa = Attuale(stato, *attuale);
    if (!presa) {
        stato.Avviso(GiaSbloccata(stato.dialogo));
        stato.miEsitoPasso = 1;
        return;
    }
    const QList<VoceGiornale> figli = LeggiFigliGiornale(stato.contesto, presa->tipo, presa->anno, presa->numReg);
    stato.riga.padre = *presa;
    stato.riga.figlio = figli.isEmpty() ? std::nullopt : std::optional<VoceGiornale>(figli.first());
    stato.msStatoDoc = presa->stato;
    stato.msStatoMov = stato.riga.figlio ? stato.riga.figlio->stato : QString();
    m_ambito = std::make_unique<AmbitoMarche>();
}

PresaPasso::~PresaPasso() = default;
