#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

#ifndef CARDELLO_MOTORE_PROVA
#define CARDELLO_MOTORE_PROVA Motore::Sqlite
#endif

// A company database with the schema's tables, made the program's company
// with the menu `menu` (user "MARIO"), and the scripted messages `msg`: the
// ground of the recovery tests, on the engine of the test executable.
class SuRecupero : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    ContestoAzienda Contesto();
    // The rows of a query as "value|value|...", Null as "~".
    QStringList Righe(const QString& sql);

    // A journal row (LockGest); `padre` names its parent "Tipo/Anno/NumReg".
    struct Lock {
        QString tipo;
        int anno = 2024;
        long numReg = 0;
        QString stato;
        QString gestione;
        QString padre = QString();
        QString utente = QStringLiteral("MARIO");
    };
    void Blocca(const Lock& lock);
    // The journal as "Tipo|Anno|NumReg|Stato", in key order.
    QStringList Giornale();

    // A run prepared on the journal row (tipo, anno, numReg) with its first
    // child, as the dialog prepares it for the row the user chose; the
    // progress goes to `avanzamento`. EseguiPasso(Corsa(...)) runs its step.
    StatoRipristino& Corsa(DialogoRipristino dialogo, const QString& tipo, long numReg, int anno = 2024);

    AvanzamentoRegistrato avanzamento;

    MenuProva menu;
    std::optional<MessaggiScriptati> msg;

private:
    std::optional<AziendaInstallata> m_azienda;
    RecDat m_gestRs;
    std::optional<StatoRipristino> m_stato;
};
