#pragma once

#include "frame/core/contestoazienda.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"
#include "tests/support/suazienda.h"

#include <QString>
#include <QStringList>
#include <optional>

// The company of aziendastampa.h (one invoice, a summary invoice of two
// DDTs, one DDT of its own, three rows each, year 2024) installed as the
// program's company, with the stand-in menu of user "DEMO" and the scripted
// messages.
class SuStampa : public SuAzienda {
protected:
    void SetUp() override;
    void TearDown() override;

    ContestoAzienda Contesto();
    // Rows of a query as "value|value|...": numbers with up to four decimals
    // and no trailing zeros, Null as "~".
    QStringList Righe(const QString& sql);
    QString Valore(const QString& sql);
    Istantanea Foto();
    // Moves the journal row (tipo, anno, numero) to `fase`.
    void Fase(const QString& tipo, int numero, const QString& fase, int anno = 2024);

    OpzioniStampa m_opzioni;
    MenuProva m_menu;
    std::optional<MessaggiScriptati> m_messaggi;
    std::optional<AziendaInstallata> m_azienda;
};
