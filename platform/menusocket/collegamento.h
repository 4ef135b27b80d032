#pragma once

#include <QHash>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QLocalSocket;

// Error number of a menu link that cannot be opened or broke off; the start-up
// reads it as "the main menu is not running".
inline constexpr long ErroreCollegamentoMenu = 5;

// The longest message one line of the link may carry, on either side; a
// longer one breaks the link rather than being held in memory whole.
inline constexpr qint64 MassimaRigaCollegamento = 16 * 1024 * 1024;

// What a request answers: its result and the by-reference arguments as the
// other side left them.
struct RispostaLink {
    QVariant valore;
    QVariantList rif;
};

// One end of the menu link: a local socket carrying one JSON object per line.
// Either side sends requests (an operation name with arguments) and waits
// for their answers; while it waits, the requests of the other side are still
// served, from the event loop, so that a command arriving during a call is
// carried out as it would be inside a nested message loop.
class CollegamentoMenu : public QObject {
    Q_OBJECT
public:
    using GestoreRichiesta = std::function<RispostaLink(const QString& operazione, const QVariantList& argomenti)>;

    // Takes ownership of a connected socket.
    explicit CollegamentoMenu(QLocalSocket* socket, QObject* parent = nullptr);
    ~CollegamentoMenu() override;

    void ImpostaGestore(GestoreRichiesta gestore) { m_gestore = std::move(gestore); }

    // Sends a request and waits for its answer. An error answered by the
    // other side, a link that breaks off, or no answer within the longest
    // wait (when one is set) raises ErroreRuntime.
    RispostaLink Chiama(const QString& operazione, const QVariantList& argomenti = {});
    // The longest wait for an answer, in milliseconds; 0 waits for ever.
    void ImpostaAttesaMassima(int millisecondi) { m_attesaMassimaMs = millisecondi; }
    // Why the link closed; empty while it is open.
    const QString& MotivoChiusura() const { return m_motivoChiusura; }

    // Closes the link as soon as every request being served has been answered.
    void Chiudi();

signals:
    void Chiuso();
    void RispostaArrivata(qint64 id);

private:
    struct Richiesta {
        qint64 id;
        QString operazione;
        QVariantList argomenti;
    };

    bool Aperto() const;
    void LeggiMessaggi();
    void Ricevi(const QByteArray& riga);
    void ServiProssima();
    void Scrivi(const QJsonObject& messaggio);
    void Interrompi(const QString& motivo);

    QLocalSocket* m_socket;
    GestoreRichiesta m_gestore;
    qint64 m_ultimoId = 0;
    QHash<qint64, QJsonObject> m_risposte;
    QSet<qint64> m_abbandonate;  // requests whose answer came too late
    int m_attesaMassimaMs = 0;
    QQueue<Richiesta> m_inAttesa;
    int m_inServizio = 0;
    bool m_chiudiDopo = false;
    QString m_motivoChiusura;
};
