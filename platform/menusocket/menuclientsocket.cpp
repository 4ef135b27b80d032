/*
 * Turns each menu operation into a request on the socket link and converts the answer to the type
 * the caller expects. Chiedi serves the operations that need only the result; EseguiFunzione and
 * Disconnetti use the link directly. Connetti must come first, since Link raises an error while
 * there is no link. Commands travel the other way, from the link's handler to EseguiComando.
 */
#include "platform/menusocket/menuclientsocket.h"

#include "platform/menusocket/collegamento.h"
#include "platform/menusocket/protocollomenu.h"
#include "platform/util/errore.h"

#include <QLocalSocket>

using namespace ProtocolloMenu;

// Defined here, where CollegamentoMenu is complete, because the unique_ptr member needs the full
// type to delete it.
MenuClientSocket::MenuClientSocket() = default;
MenuClientSocket::~MenuClientSocket() = default;

CollegamentoMenu& MenuClientSocket::Link(const QString& operazione)
{
    if (!m_link)
        throw ErroreRuntime(ErroreCollegamentoMenu, QStringLiteral("Il menu principale non è collegato"), operazione);
    return *m_link;
}

QVariant MenuClientSocket::Chiedi(const QString& operazione, const QVariantList& argomenti)
{
    return Link(operazione).Chiama(operazione, argomenti).valore;
}

void MenuClientSocket::Connetti(const QString& idMenu, const QString& chiavePrg, const QString& chiaveSec)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(NomeServer(idMenu));
    if (!socket->waitForConnected(5000))
        throw ErroreRuntime(
            ErroreCollegamentoMenu,
            QStringLiteral("Il menu principale \"%1\" non risponde: %2").arg(idMenu, socket->errorString()),
            OpConnetti);
    // The link takes over the socket, hence release. The longest wait is copied to it here, so a
    // later ImpostaAttesaMassima takes effect at the next Connetti.
    m_link = std::make_unique<CollegamentoMenu>(socket.release());
    m_link->ImpostaAttesaMassima(m_attesaMassimaMs);
    m_scollegando = false;
    QObject::connect(m_link.get(), &CollegamentoMenu::Chiuso, m_link.get(), [this] {
        if (!m_scollegando && m_allaRottura) m_allaRottura(m_link->MotivoChiusura());
    });
    m_link->ImpostaGestore([this](const QString& operazione, const QVariantList& a) -> RispostaLink {
        if (operazione != OpEseguiComando || a.size() < 4)
            throw ErroreRuntime(438, QStringLiteral("Operazione non disponibile: %1").arg(operazione));
        // Starts as empty text, which is the answer when the command handler sets nothing.
        QVariant ritorno = QString();
        EseguiComando(a.at(0).toString(), a.at(1).toString(), a.at(2).toString(), a.at(3), ritorno);
        return {ritorno, {}};
    });
    // Sent last: the menu may send commands as soon as it knows the program, and by then the
    // handler must be in place.
    Chiedi(OpConnetti, {idMenu, chiavePrg, chiaveSec});
}

void MenuClientSocket::Disconnetti()
{
    CollegamentoMenu& link = Link(OpDisconnetti);
    // Set before the request, so that a closure from here on is not reported as a break.
    m_scollegando = true;
    link.Chiama(OpDisconnetti);
    link.Chiudi();
}

void MenuClientSocket::AttivaMenu(const QString& ambito)
{
    Chiedi(OpAttivaMenu, {ambito});
}

void MenuClientSocket::RitornaChiamante(const QString& chiave, const QString& chiaveSec, const QString& param)
{
    Chiedi(OpRitornaChiamante, {chiave, chiaveSec, param});
}

QVariant MenuClientSocket::EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param)
{
    const RispostaLink risposta = Link(OpEseguiFunzione).Chiama(OpEseguiFunzione, {funzione, ambito, param});
    // param keeps its value when the answer brings no by-reference values.
    if (!risposta.rif.isEmpty()) param = risposta.rif.first();
    return risposta.valore;
}

void MenuClientSocket::AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec)
{
    Chiedi(OpAnnunciaForm, {titolo, nomeForm, chiaveSec});
}

QDate MenuClientSocket::DataLavoro()
{
    return Chiedi(OpDataLavoro).toDate();
}

QString MenuClientSocket::FileIni()
{
    return Chiedi(OpFileIni).toString();
}

InfoLancio MenuClientSocket::InfoLancioCorrente()
{
    const QVariantList campi = Chiedi(OpInfoLancio).toList();
    // A short list gives empty texts for the missing fields: with three elements, campo(3) and
    // campo(4) are empty.
    const auto campo = [&campi](int i) { return i < campi.size() ? campi.at(i).toString() : QString(); };
    return {campo(0), campo(1), campo(2), campo(3), campo(4)};
}

QString MenuClientSocket::IdPostazione()
{
    return Chiedi(OpIdPostazione).toString();
}

QString MenuClientSocket::Utente()
{
    return Chiedi(OpUtente).toString();
}

void MenuClientSocket::Attiva(const QString& chiaveSec)
{
    Chiedi(OpAttiva, {chiaveSec});
}

void MenuClientSocket::FineChiaveSec(const QString& chiaveSec)
{
    Chiedi(OpFineChiaveSec, {chiaveSec});
}

QVariant MenuClientSocket::LeggiPar(const QString& chiave, const QVariant& predefinito)
{
    // The default is sent along with the key, so the menu's side decides whether it applies.
    return Chiedi(OpLeggiPar, {chiave, predefinito});
}
