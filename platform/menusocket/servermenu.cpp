/*
 * Accepts programs on the local socket and keeps one object for each until its link closes.
 * NuovaConnessione wires each link so that requests pass through the menu's handler, with connesso
 * and the keys updated around that call. Programma finds a program by its key, and InviaComando
 * sends it commands over the same link. Nothing can connect before Avvia.
 */
#include "platform/menusocket/servermenu.h"

#include "platform/menusocket/protocollomenu.h"
#include "platform/util/errore.h"

#include <QLocalServer>
#include <QLocalSocket>

using namespace ProtocolloMenu;

ProgrammaMenu::ProgrammaMenu(CollegamentoMenu* link, QObject* parent) : QObject(parent), m_link(link)
{
    m_link->setParent(this);
}

QVariant ProgrammaMenu::InviaComando(const QString& idMenu, const QString& keySec, const QString& comando,
                                     const QVariant& parametro)
{
    // The order must match what the program's handler reads by position. With no longest wait set
    // on the link, the call lasts until an answer or a break.
    return m_link->Chiama(OpEseguiComando, {idMenu, keySec, comando, parametro}).valore;
}

ServerMenu::ServerMenu(const QString& idMenu, GestoreRichiesta gestore, QObject* parent)
    : QObject(parent), m_idMenu(idMenu), m_gestore(std::move(gestore)), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &ServerMenu::NuovaConnessione);
}

ServerMenu::~ServerMenu() = default;

void ServerMenu::Avvia()
{
    const QString nome = NomeServer(m_idMenu);
    // Probe first: removeServer below could otherwise take the name away from a running menu.
    QLocalSocket prova;
    prova.connectToServer(nome);
    if (prova.waitForConnected(500))
        throw ErroreRuntime(
            ErroreCollegamentoMenu,
            QStringLiteral("Un menu principale con l'identificativo \"%1\" è già in esecuzione").arg(m_idMenu));
    // A socket file left by a menu that ended abnormally would block the name.
    QLocalServer::removeServer(nome);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(nome))
        throw ErroreRuntime(
            ErroreCollegamentoMenu,
            QStringLiteral("Impossibile avviare il menu principale \"%1\": %2").arg(m_idMenu, m_server->errorString()));
}

ProgrammaMenu* ServerMenu::Programma(const QString& chiaveSec) const
{
    // If two programs registered the same key, the one accepted first is found.
    for (ProgrammaMenu* p : m_programmi)
        if (p->connesso && p->chiaveSec.compare(chiaveSec, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

void ServerMenu::NuovaConnessione()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* programma = new ProgrammaMenu(new CollegamentoMenu(socket), this);
        m_programmi.append(programma);
        programma->Link().ImpostaGestore([this, programma](const QString& operazione, const QVariantList& a) {
            // The keys are set before the handler runs, so it can already find this program;
            // connesso falls only after the handler has dealt with Disconnetti.
            if (operazione == OpConnetti) {
                programma->chiavePrg = a.value(1).toString();
                programma->chiaveSec = a.value(2).toString();
                programma->connesso = true;
            }
            RispostaLink risposta = m_gestore(*programma, operazione, a);
            if (operazione == OpConnetti) emit ProgrammaCollegato(programma);
            if (operazione == OpDisconnetti) programma->connesso = false;
            return risposta;
        });
        connect(&programma->Link(), &CollegamentoMenu::Chiuso, this, [this, programma] {
            programma->connesso = false;
            // Removed from the list before the signal, so slots see only the remaining programs.
            // Deletion is deferred because this runs inside a signal of the program's own link.
            m_programmi.removeOne(programma);
            emit ProgrammaScollegato(programma);
            programma->deleteLater();
        });
    }
}
