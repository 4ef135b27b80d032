/*
 * Connects the menu client to the command interpreter for as long as the object lives. Each
 * command is recorded in the public fields, then carried out, and its answer goes back through the
 * reference argument.
 */
#include "frame/menulink/scmenucomandiclie.h"

#include "frame/menulink/eseguicomandomenu.h"
#include "frame/messages/msgerrori.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

ScMenuComandiClie::ScMenuComandiClie(std::unique_ptr<MenuClient> client) : m_client(std::move(client))
{
    m_client->ImpostaGestoreComando([this](const QString& idMenu, const QString& keySec, const QString& com,
                                           const QVariant& param,
                                           QVariant& ritorno) { EseguiComando(idMenu, keySec, com, param, ritorno); });
}

ScMenuComandiClie::~ScMenuComandiClie()
{
    // The handler holds a bare `this`, so it is removed before the members are destroyed.
    m_client->ImpostaGestoreComando({});
}

void ScMenuComandiClie::EseguiComando(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                                      const QVariant& pvParam, QVariant& pvRitComando)
{
    // Recorded before the command runs, so the fields already describe it during execution and
    // after a failure.
    UltCom = psCom;
    UltParam = pvParam.typeId() == QMetaType::QVariantList ? pvParam.toList().value(1).toString() : pvParam.toString();
    UltParamVar = pvParam;
    // A command that fails is reported here, so that the program keeps
    // running and the menu still gets its answer.
    try {
        // The interpreter empties the answer first, so a command that throws leaves an empty one.
        EseguiComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
    } catch (const ErroreRuntime& e) {
        MsgErrore(e, QStringLiteral("Comando del menu \"%1\": ").arg(psCom));
    }
}
