/*
 * Turns a test's helper process into a program working on a company, and lets the test kill or
 * stop it at a chosen write. The constructor reads the wishes from the environment and hangs hooks
 * on process-wide variables; ApriAzienda then opens the company and publishes it in the globals.
 * The hooks count phases and commits in members, and act when a count reaches its number. Since
 * hooks and globals refer to this object, the destructor takes them back.
 */
#include "tests/support/programmafiglio.h"

#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "platform/data/connessione.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/data/processopresente.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/giornaleprova.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstdlib>

ProgrammaFiglio::ProgrammaFiglio(int& argc, char** argv) : m_app(argc, argv), m_argomenti(m_app.arguments().mid(1))
{
    try {
        ImpostaProcessoDati();
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        std::exit(1);
    }
    m_risposta.scriviDomande = qEnvironmentVariableIntValue("CARDELLO_SCRIVI_DOMANDE") == 1;
    ImpostaServizioMessaggi(&m_risposta);
    // 1 passes true for a share that carries the locks, 2 passes false; an unset variable reads as
    // 0 and simulates nothing.
    if (const int rete = qEnvironmentVariableIntValue("CARDELLO_RETE_SIMULATA"); rete == 1 || rete == 2)
        m_rete.emplace(true, rete == 1);
    const QString macchina = qEnvironmentVariable("CARDELLO_MACCHINA_SIMULATA");
    if (!macchina.isEmpty()) m_macchina.emplace(macchina);
    const int periodo = qEnvironmentVariableIntValue("CARDELLO_PERIODO_PRESENZA");
    if (periodo > 0) m_periodo.emplace(periodo);
    if (const int uccidiA = qEnvironmentVariableIntValue("CARDELLO_UCCIDI_A"); uccidiA > 0) UccidiAllaFase(uccidiA);
    if (qEnvironmentVariableIntValue("CARDELLO_SENZA_RECINTO") == 1) m_senzaRecinto.emplace();
    if (qEnvironmentVariableIntValue("CARDELLO_ELENCO_CONGELATO") == 1) m_elencoCongelato.emplace();
    m_fermaAllaFase = qEnvironmentVariableIntValue("CARDELLO_FERMA_ALLA_FASE");
    // UccidiAllaFase may have installed the observer already; doing it again changes nothing,
    // because the counts are members.
    if (m_fermaAllaFase > 0) Osserva();
    if (const int ferma = qEnvironmentVariableIntValue("CARDELLO_FERMA_NELLA_TRANSAZIONE"); ferma > 0) {
        PrimaDellaConferma = [this, ferma] {
            // Equality stops the program once: with 2, the first commit passes, the second stops,
            // and after the resume the third passes.
            if (++m_confermeAperte == ferma) Fermati();
        };
    }
    m_fermaDopoConferma = qEnvironmentVariableIntValue("CARDELLO_FERMA_DOPO_CONFERMA");
    if (m_fermaDopoConferma > 0) {
        ConfermaEseguita = [this] {
            // Counted apart from m_confermeAperte, so one run can ask for both stops.
            if (++m_conferme == m_fermaDopoConferma) Fermati();
        };
    }
}

ProgrammaFiglio::~ProgrammaFiglio()
{
    // What the program's window says once the others took it for ended, for
    // a run that stopped on its own reads before any write was refused.
    if (!m_conn.isEmpty() && m_db.Aperta(m_conn) && m_db.ProgrammaTerminato(m_conn))
        std::fprintf(stderr, "%s\n", qPrintable(ErroreProgrammaTerminato().descrizione()));
    // The hooks captured `this` and the pointers lead to members: they go while the members,
    // destroyed after this body, still exist.
    ConfermaEseguita = nullptr;
    PrimaDellaConferma = nullptr;
    OsservatoreFasi = nullptr;
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    ggDb = nullptr;
}

void ProgrammaFiglio::ApriAzienda(const QString& nome)
{
    // Who works here, as the program's start-up tells it before the opening.
    ImpostaUtenteEPostazione(m_menu.utente, m_menu.idPostazione);
    GiornaleChiestoDalTest(m_db);
    // If this throws, m_conn stays empty and the globals are not set; the destructor then skips
    // its question to the database.
    m_conn = m_db.ApriConnessione(nome);
    m_dialetto = m_db.DialettoConn(m_conn);
    ggDb = &m_db;
    gsNomeConn = m_conn;
    ggMenuClient = &m_menu;
    UtilComuni::ImpostaDialetto(m_dialetto);
}

void ProgrammaFiglio::ApriAziendaORifiuta(const QString& nome)
{
    try {
        ApriAzienda(nome);
    } catch (const ErroreRuntime& errore) {
        Scrivi(QStringLiteral("rifiutata %1 %2").arg(errore.numero()).arg(errore.descrizione()));
        std::exit(1);
    }
}

// To be called after ApriAzienda: until then m_dialetto is Sqlite by default and m_conn is empty.
// The setting belongs to the connection and is not stored in the file.
void ProgrammaFiglio::SenzaAttesaDelDisco()
{
    if (m_dialetto == Dialetto::Sqlite) m_db.Execute(m_conn, QStringLiteral("PRAGMA synchronous = OFF"));
}

// Goes before Parametro, or a stored value would replace the one set under the same key.
void ProgrammaFiglio::ParametriDallAzienda()
{
    const QString tabella = m_dialetto == Dialetto::Postgres
                                ? QLatin1String(SchemaDbMenu) + QStringLiteral(".ParametriMenu")
                                : QStringLiteral("ParametriMenu");
    RecDat rs;
    const QString nome =
        rs.Open(m_db, m_conn, QString(), QStringLiteral("SELECT Chiave, Valore FROM ") + tabella, false, RsSolaLettura);
    for (; !rs.Eof(nome); rs.MoveNext(nome))
        m_menu.parametri.insert(rs.Value(nome, QStringLiteral("Chiave")).toString(),
                                rs.Value(nome, QStringLiteral("Valore")));
    rs.Close(nome);
}

void ProgrammaFiglio::Parametro(const QString& chiave, const QVariant& valore)
{
    // keys() gives a list of its own, so removing does not disturb the loop. With "ANNO" and
    // "anno" held, setting "Anno" leaves that one alone.
    for (const QString& presente : m_menu.parametri.keys())
        if (presente.compare(chiave, Qt::CaseInsensitive) == 0) m_menu.parametri.remove(presente);
    m_menu.parametri.insert(chiave, valore);
}

void ProgrammaFiglio::Risposte(int pulsante, int risposta)
{
    m_risposta.pulsante = pulsante;
    m_risposta.risposta = risposta;
}

// The count is not restarted: with 3 phases already counted, 5 kills at the second from now.
void ProgrammaFiglio::UccidiAllaFase(int n)
{
    m_uccidiA = n;
    Osserva();
}

void ProgrammaFiglio::AllaFase(Osservatore osservatore)
{
    m_osservatore = std::move(osservatore);
    Osserva();
}

void ProgrammaFiglio::Osserva()
{
    OsservatoreFasi = [this](const QString& tipo, int anno, long numReg, const QString& fase) {
        // Counts first, so the observer finds its own phase in FasiScritte. The kill precedes the
        // stop: with both at 2, "fermo" is not written.
        if (++m_fasi == m_uccidiA) std::raise(SIGKILL);
        if (m_fasi == m_fermaAllaFase) Fermati();
        if (m_osservatore) m_osservatore(tipo, anno, numReg, fase);
    };
}

void ProgrammaFiglio::Fermati()
{
    // Must come before the signal, since a stopped process can no longer tell the test that it has
    // stopped.
    Scrivi(QStringLiteral("fermo"));
    std::raise(SIGSTOP);
}

void ProgrammaFiglio::Scrivi(const QString& riga)
{
    std::puts(riga.toUtf8().constData());
    // Into a pipe the standard output is fully buffered: unflushed, the line would be lost at a
    // SIGKILL, or held back at a SIGSTOP while the test waits for it.
    std::fflush(stdout);
}

void ProgrammaFiglio::ScriviErrore(const ErroreRuntime& errore)
{
    Scrivi(QStringLiteral("errore %1 %2").arg(errore.numero()).arg(errore.descrizione()));
}

// The line returned keeps its newline, and is empty when the input has ended. Destroying `entrata`
// leaves stdin open for the next pause.
QByteArray ProgrammaFiglio::Pausa(const QString& riga)
{
    Scrivi(riga);
    QFile entrata;
    entrata.open(stdin, QIODevice::ReadOnly);
    return entrata.readLine();
}

int ProgrammaFiglio::Risposta::MostraMsgCom(const RichiestaMsgCom& richiesta)
{
    std::fprintf(stderr, "%s\n", qPrintable(richiesta.psLabel));
    // A lone button gets 1 whatever Risposte has set: after Risposte(2), a notice still gets 1 and
    // a question gets 2.
    if (!richiesta.pvCom2) return 1;
    if (scriviDomande) {
        QStringList pulsanti{richiesta.psCom1, *richiesta.pvCom2};
        if (richiesta.pvCom3) pulsanti << *richiesta.pvCom3;
        Scrivi(QStringLiteral("domanda ") + pulsanti.join(u'|'));
    }
    return pulsante;
}

// Unlike the message dialog, a box with OK alone gets `risposta` too, as the buttons are not
// looked at.
int ProgrammaFiglio::Risposta::MostraMsgBox(const QString& testo, int, int, const QString&)
{
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    return risposta;
}
