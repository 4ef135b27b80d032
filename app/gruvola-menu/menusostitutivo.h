#pragma once

#include "platform/menuparametri/parametrimenu.h"
#include "platform/menusocket/servermenu.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>

// Settings of the stand-in menu, from its command line.
struct ImpostazioniMenu {
    QString idMenu;
    QString fileDbMenu;
    QString fileIni;    // answer of FileIni; empty = the program searches its INI
    QString programma;  // the cardello executable
    QString utente;
    QString postazione;
    QDate dataLavoro;
};

// The stand-in for the suite's main menu: it answers the programs' requests
// (parameter store, FileIni, DataLavoro, Utente, InfoLancio, IdPostazione and
// the menu functions), launches cardello for a job and sends commands to it.
// Everything it does is reported through Evento, one line each.
class MenuSostitutivo : public QObject {
    Q_OBJECT
public:
    explicit MenuSostitutivo(ImpostazioniMenu impostazioni, QObject* parent = nullptr);
    ~MenuSostitutivo() override;

    // Opens the parameter store and starts listening; raises ErroreRuntime.
    void Avvia();

    // Starts cardello for a job; returns the secondary key of the launch.
    QString Lancia(const QString& nomeLavoro);
    // Sends a command to the program of a launch and returns its answer;
    // raises ErroreRuntime when that program is not connected.
    QVariant InviaComando(const QString& chiaveSec, const QString& comando, const QVariant& parametro);
    void ImpostaParametro(const QString& chiave, const QString& valore);

    bool Collegato(const QString& chiaveSec) const { return m_server->Programma(chiaveSec) != nullptr; }
    bool InEsecuzione(const QString& chiaveSec) const;
    const ImpostazioniMenu& Impostazioni() const { return m_impostazioni; }

    // False once the program of the launch ended abnormally (a crash or a kill).
    bool TerminatoRegolarmente(const QString& chiaveSec) const;

signals:
    // One line of what the menu did; `protocollo` marks the requests and
    // answers of the link, which are printed only on request.
    void Evento(const QString& riga, bool protocollo = false);
    void FormAnnunciata(const QString& chiaveSec, const QString& nomeForm);
    // A text that a program asked the menu to show (menu function "MsgBox").
    void Messaggio(const QString& testo);
    void ProgrammaTerminato(const QString& chiaveSec, int codice);

private:
    struct Lancio {
        QString nomeLavoro;
        QProcess* processo = nullptr;
        bool anomalo = false;
    };

    RispostaLink Rispondi(ProgrammaMenu& programma, const QString& operazione, const QVariantList& a);
    QVariant EseguiFunzione(const QString& funzione, QVariant& parametro);

    ImpostazioniMenu m_impostazioni;
    std::unique_ptr<ParametriMenu> m_parametri;
    ServerMenu* m_server;
    QHash<QString, Lancio> m_lanci;  // by secondary key
    int m_numeroLanci = 0;
    int m_numeroProcessi = 0;
};

// A variant as the menu prints it: its type and its value ("Boolean True").
QString DescriviVariante(const QVariant& valore);

// An identifier of the menu that the program's command line and the link's
// name can carry as it is: letters, digits, ".", "_" and "-", up to 64.
bool IdMenuValido(const QString& idMenu);
