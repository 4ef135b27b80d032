#pragma once

#include "platform/menu/menuclient.h"

#include <QString>
#include <QVariant>

// The menu's parameter store: company parameters ("Ditta.Moneta",
// "Mag.NumDecQta" ...) and personal settings ("Personal." section ".§" key)
// kept in table ParametriMenu (Chiave, Valore) of the menu database. Keys
// are compared without regard to case.
class ParametriMenu {
public:
    // The answer for a personal setting that the store does not hold.
    static inline const QString MarcaMancante = MenuClient::MarcaMancante;

    // Opens the menu database file; raises ErroreRuntime when the file or its
    // table ParametriMenu is missing.
    explicit ParametriMenu(const QString& fileDb);
    ~ParametriMenu();
    ParametriMenu(const ParametriMenu&) = delete;
    ParametriMenu& operator=(const ParametriMenu&) = delete;

    // The stored value as text; when the key is missing, the marker for a
    // personal key and the default for any other key.
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) const;
    // Stores a value, creating the key or replacing its value.
    void ImpostaPar(const QString& chiave, const QString& valore);

private:
    QString m_conn;
};
