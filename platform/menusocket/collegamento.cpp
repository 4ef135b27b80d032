/*
 * Carries requests and answers in both directions over one socket, pairing them by id. Incoming
 * bytes are cut into lines by LeggiMessaggi and sorted by Ricevi: answers go to m_risposte, where
 * the waiting Chiama finds them, and requests go to the queue that ServiProssima empties from the
 * event loop. Since Chiama waits in a nested event loop, a handler may itself call Chiama, and
 * several waits can be stacked. A non-empty m_motivoChiusura marks the link as broken for good and
 * ends these waits.
 */
#include "platform/menusocket/collegamento.h"

#include "platform/menusocket/variantejson.h"
#include "platform/util/errore.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTimer>

namespace {

// These words are the wire format and must match on both ends; a first call without arguments
// travels as {"arg":[],"id":1,"op":"Utente","tipo":"richiesta"}.
const QString kTipo = QStringLiteral("tipo");
const QString kRichiesta = QStringLiteral("richiesta");
const QString kRisposta = QStringLiteral("risposta");
const QString kId = QStringLiteral("id");
const QString kOp = QStringLiteral("op");
const QString kArg = QStringLiteral("arg");
const QString kValore = QStringLiteral("valore");
const QString kRif = QStringLiteral("rif");
const QString kErrore = QStringLiteral("errore");

QJsonArray InJson(const QVariantList& valori)
{
    QJsonArray a;
    for (const QVariant& v : valori) a.append(VarianteInJson(v));
    return a;
}

QVariantList DaJson(const QJsonArray& a)
{
    QVariantList valori;
    for (const QJsonValue& v : a) valori.append(JsonInVariante(v));
    return valori;
}

QJsonObject Errore(long numero, const QString& descrizione, const QString& fonte)
{
    QJsonObject e;
    e.insert(QStringLiteral("numero"), static_cast<qint64>(numero));
    e.insert(QStringLiteral("descrizione"), descrizione);
    e.insert(QStringLiteral("fonte"), fonte);
    return e;
}

}  // namespace

CollegamentoMenu::CollegamentoMenu(QLocalSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &CollegamentoMenu::LeggiMessaggi);
    connect(m_socket, &QLocalSocket::disconnected, this,
            [this] { Interrompi(QStringLiteral("Il collegamento col menu principale si è interrotto")); });
    // Bytes that arrived before the connect above raise no new readyRead, so they are read here.
    // Requests found now are only queued, which leaves the caller time to install its handler.
    if (m_socket->bytesAvailable() > 0) LeggiMessaggi();
}

CollegamentoMenu::~CollegamentoMenu()
{
    if (m_socket->state() == QLocalSocket::ConnectedState && m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(1000);
}

bool CollegamentoMenu::Aperto() const
{
    return m_motivoChiusura.isEmpty() && m_socket->state() == QLocalSocket::ConnectedState;
}

RispostaLink CollegamentoMenu::Chiama(const QString& operazione, const QVariantList& argomenti)
{
    if (!Aperto())
        throw ErroreRuntime(
            ErroreCollegamentoMenu,
            m_motivoChiusura.isEmpty() ? QStringLiteral("Il menu principale non è collegato") : m_motivoChiusura,
            operazione);
    // Each end counts its own ids; the two series do not clash because only answers are looked up
    // by id.
    const qint64 id = ++m_ultimoId;
    QJsonObject messaggio;
    messaggio.insert(kTipo, kRichiesta);
    messaggio.insert(kId, id);
    messaggio.insert(kOp, operazione);
    messaggio.insert(kArg, InJson(argomenti));

    QEventLoop attesa;
    connect(this, &CollegamentoMenu::RispostaArrivata, &attesa, [&attesa, id](qint64 arrivata) {
        if (arrivata == id) attesa.quit();
    });
    connect(this, &CollegamentoMenu::Chiuso, &attesa, &QEventLoop::quit);
    QTimer scadenza;
    scadenza.setSingleShot(true);
    connect(&scadenza, &QTimer::timeout, &attesa, &QEventLoop::quit);
    Scrivi(messaggio);
    if (m_attesaMassimaMs > 0) scadenza.start(m_attesaMassimaMs);
    // The loop tests the state, not the cause of waking: quit may come from the answer, from
    // Chiuso or from the timer, and it may strike while a nested call is still running.
    while (!m_risposte.contains(id) && m_motivoChiusura.isEmpty()) {
        // An event loop refuses to run once the application is quitting: the
        // answer can no longer arrive.
        if (attesa.exec() == -1 && !m_risposte.contains(id))
            throw ErroreRuntime(ErroreCollegamentoMenu, QStringLiteral("Il programma è in chiusura"), operazione);
        if (m_attesaMassimaMs > 0 && !scadenza.isActive() && !m_risposte.contains(id)) {
            // Remembering the id lets Ricevi drop an answer that arrives later, which would
            // otherwise stay in m_risposte with nobody to take it.
            m_abbandonate.insert(id);
            throw ErroreRuntime(ErroreCollegamentoMenu,
                                QStringLiteral("Il menu principale non ha risposto entro %1 secondi")
                                    .arg(m_attesaMassimaMs / 1000.0, 0, 'g', 3),
                                operazione);
        }
    }

    // An answer that came in before the link broke still counts; only its absence raises the
    // closing reason.
    if (!m_risposte.contains(id)) throw ErroreRuntime(ErroreCollegamentoMenu, m_motivoChiusura, operazione);
    const QJsonObject risposta = m_risposte.take(id);
    if (risposta.contains(kErrore)) {
        const QJsonObject e = risposta.value(kErrore).toObject();
        throw ErroreRuntime(e.value(QStringLiteral("numero")).toInteger(),
                            e.value(QStringLiteral("descrizione")).toString(),
                            e.value(QStringLiteral("fonte")).toString());
    }
    return {JsonInVariante(risposta.value(kValore)), DaJson(risposta.value(kRif).toArray())};
}

void CollegamentoMenu::Chiudi()
{
    // Closing now would lose answers still owed; ServiProssima disconnects after the last one.
    if (m_inServizio > 0 || !m_inAttesa.isEmpty()) {
        m_chiudiDopo = true;
        return;
    }
    m_socket->disconnectFromServer();
}

void CollegamentoMenu::LeggiMessaggi()
{
    const auto troppoLunga = [this] {
        Interrompi(QStringLiteral("Messaggio troppo lungo sul collegamento col menu (oltre %1 byte)")
                       .arg(MassimaRigaCollegamento));
        m_socket->abort();
    };
    while (m_motivoChiusura.isEmpty() && m_socket->canReadLine()) {
        // The two spare bytes leave room for a line of exactly the limit with its newline; a piece
        // without a newline is therefore too long.
        const QByteArray riga = m_socket->readLine(MassimaRigaCollegamento + 2);
        if (!riga.endsWith('\n')) return troppoLunga();
        Ricevi(riga);
    }
    // Catches a line whose newline has not come yet, before more of it piles up.
    if (m_motivoChiusura.isEmpty() && m_socket->bytesAvailable() > MassimaRigaCollegamento) troppoLunga();
}

void CollegamentoMenu::Ricevi(const QByteArray& riga)
{
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(riga, &errore);
    const QJsonObject messaggio = documento.object();
    const QString tipo = messaggio.value(kTipo).toString();
    if (errore.error != QJsonParseError::NoError || (tipo != kRichiesta && tipo != kRisposta)) {
        // The reason is recorded before abort, because abort fires disconnected, whose general
        // text would otherwise be kept.
        Interrompi(QStringLiteral("Messaggio non valido sul collegamento col menu: %1")
                       .arg(QString::fromUtf8(riga.trimmed().left(200))));
        m_socket->abort();
        return;
    }
    const qint64 id = messaggio.value(kId).toInteger();
    if (tipo == kRisposta) {
        if (m_abbandonate.remove(id)) return;
        m_risposte.insert(id, messaggio);
        emit RispostaArrivata(id);
        return;
    }
    m_inAttesa.enqueue({id, messaggio.value(kOp).toString(), DaJson(messaggio.value(kArg).toArray())});
    // Serving waits for the event loop: readyRead is not emitted again inside its own slot, so a
    // handler run from here that used Chiama would not see its answer.
    QMetaObject::invokeMethod(this, &CollegamentoMenu::ServiProssima, Qt::QueuedConnection);
}

void CollegamentoMenu::ServiProssima()
{
    if (m_inAttesa.isEmpty()) return;
    const Richiesta richiesta = m_inAttesa.dequeue();
    QJsonObject risposta;
    risposta.insert(kTipo, kRisposta);
    risposta.insert(kId, richiesta.id);
    ++m_inServizio;
    try {
        if (!m_gestore)
            throw ErroreRuntime(438, QStringLiteral("Operazione non disponibile: %1").arg(richiesta.operazione));
        const RispostaLink esito = m_gestore(richiesta.operazione, richiesta.argomenti);
        risposta.insert(kValore, VarianteInJson(esito.valore));
        risposta.insert(kRif, InJson(esito.rif));
    } catch (const ErroreRuntime& e) {
        risposta.insert(kErrore, Errore(e.numero(), e.descrizione(), e.fonte()));
    } catch (const std::exception& e) {
        risposta.insert(kErrore, Errore(0, QString::fromLocal8Bit(e.what()), richiesta.operazione));
    }
    --m_inServizio;
    // The handler may have run nested loops, during which the socket can have closed.
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        try {
            Scrivi(risposta);
        } catch (const ErroreRuntime& e) {
            // An answer over the length limit is replaced by a short error, so that the other side
            // does not wait in vain.
            risposta.remove(kValore);
            risposta.remove(kRif);
            risposta.insert(kErrore, Errore(e.numero(), e.descrizione(), richiesta.operazione));
            Scrivi(risposta);
        }
    }
    if (m_chiudiDopo && m_inServizio == 0 && m_inAttesa.isEmpty()) m_socket->disconnectFromServer();
}

void CollegamentoMenu::Scrivi(const QJsonObject& messaggio)
{
    // Compact JSON escapes line breaks inside texts, so the added newline is the only one and
    // marks the end of the message.
    const QByteArray riga = QJsonDocument(messaggio).toJson(QJsonDocument::Compact) + '\n';
    if (riga.size() > MassimaRigaCollegamento)
        throw ErroreRuntime(
            ErroreCollegamentoMenu,
            QStringLiteral("Messaggio troppo lungo per il collegamento col menu (%1 byte, al massimo %2)")
                .arg(riga.size())
                .arg(MassimaRigaCollegamento),
            messaggio.value(kOp).toString());
    m_socket->write(riga);
    m_socket->flush();
}

void CollegamentoMenu::Interrompi(const QString& motivo)
{
    // The first reason wins, and Chiuso is emitted once.
    if (!m_motivoChiusura.isEmpty()) return;
    m_motivoChiusura = motivo;
    emit Chiuso();
}
