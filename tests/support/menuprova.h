#pragma once

#include "platform/menu/menuclient.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// A menu client that answers from memory, for the tests and benches.
// Parameters come from `parametri`, whose keys compare without regard to case
// as in the menu's own store; a personal key ("Personal." ...) it does not
// hold answers the missing-value marker, any other key the default. User,
// workstation, working date and launch information are what the test sets.
// With `registra` set every call is recorded in `chiamate` as
// "Operation|argument|...".
class MenuProva : public MenuClient {
public:
    QVariantMap parametri;
    QString utente;
    QString idPostazione;
    QDate dataLavoro;
    InfoLancio info;
    bool registra = false;
    QStringList chiamate;
    bool assente = false;  // every call fails as with a menu gone
    // Called on every parameter read, before the answer (the menu may ask the user then).
    std::function<void(const QString& chiave)> allaLettura;
    // Called at every read of the launch information (where a command that
    // the menu sends while the program waits for its answer is served).
    std::function<void()> allInfoLancio;

    void AttivaMenu(const QString& ambito) override;
    void Disconnetti() override;
    void Connetti(const QString& idMenu, const QString& chiavePrg, const QString& chiaveSec) override;
    void RitornaChiamante(const QString& chiave, const QString& chiaveSec, const QString& param) override;
    QVariant EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param) override;
    void AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec) override;
    QDate DataLavoro() override;
    QString FileIni() override;
    InfoLancio InfoLancioCorrente() override;
    QString IdPostazione() override;
    QString Utente() override;
    void Attiva(const QString& chiaveSec) override;
    void FineChiaveSec(const QString& chiaveSec) override;
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override;

    // Carries a command of the menu to the program; returns the program's answer.
    QVariant Comando(const QString& comando, const QVariant& param = QString(),
                     const QString& keySec = QStringLiteral("K1"));

    // The recorded calls of one operation, in order.
    QStringList Chiamate(const QString& operazione) const;

private:
    void Registra(const QStringList& chiamata);
};
