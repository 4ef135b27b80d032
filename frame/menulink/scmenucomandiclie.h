#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class MenuClient;

// The receiving end of the menu link: holds the menu client and carries each
// command of the menu to the command interpreter, keeping the last command
// and its parameter.
class ScMenuComandiClie {
public:
    // Holds `client` (the link to the menu) and receives its commands.
    explicit ScMenuComandiClie(std::unique_ptr<MenuClient> client);
    ~ScMenuComandiClie();

    MenuClient* ogMenuClient() const { return m_client.get(); }

    // The last command word, as received.
    QString UltCom;
    // The last parameter as text (element 1 of an array).
    QString UltParam;
    // The last parameter as received.
    QVariant UltParamVar;

private:
    void EseguiComando(const QString& psIdMenu, const QString& psKeySec, const QString& psCom, const QVariant& pvParam,
                       QVariant& pvRitComando);

    std::unique_ptr<MenuClient> m_client;
};

// The menu link of the process, created by the start-up.
inline ScMenuComandiClie* ggMenuComandi = nullptr;
