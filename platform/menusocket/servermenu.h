#pragma once

#include "platform/menusocket/collegamento.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QLocalServer;

// A program connected to the menu: its link and the keys it registered with
// Connetti. It receives commands until it disconnects.
class ProgrammaMenu : public QObject {
    Q_OBJECT
public:
    explicit ProgrammaMenu(CollegamentoMenu* link, QObject* parent = nullptr);

    QString chiavePrg;
    QString chiaveSec;
    bool connesso = false;  // between Connetti and Disconnetti

    // Sends a command and waits for its answer (pvRitComando), serving the
    // program's requests meanwhile.
    QVariant InviaComando(const QString& idMenu, const QString& keySec, const QString& comando,
                          const QVariant& parametro);
    CollegamentoMenu& Link() { return *m_link; }

private:
    CollegamentoMenu* m_link;
};

// The menu side of the link: listens on the socket named after the menu id,
// keeps one ProgrammaMenu per program that connects, records Connetti and
// Disconnetti, and hands every request to the menu's handler.
class ServerMenu : public QObject {
    Q_OBJECT
public:
    using GestoreRichiesta =
        std::function<RispostaLink(ProgrammaMenu& programma, const QString& operazione, const QVariantList& argomenti)>;

    ServerMenu(const QString& idMenu, GestoreRichiesta gestore, QObject* parent = nullptr);
    ~ServerMenu() override;

    // Starts listening; raises ErroreRuntime when another menu with this id
    // is running or the socket cannot be created.
    void Avvia();
    QList<ProgrammaMenu*> Programmi() const { return m_programmi; }
    // The connected program that registered this secondary key, or nullptr.
    ProgrammaMenu* Programma(const QString& chiaveSec) const;

signals:
    void ProgrammaCollegato(ProgrammaMenu* programma);
    void ProgrammaScollegato(ProgrammaMenu* programma);

private:
    void NuovaConnessione();

    QString m_idMenu;
    GestoreRichiesta m_gestore;
    QLocalServer* m_server;
    QList<ProgrammaMenu*> m_programmi;
};
