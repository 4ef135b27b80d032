#pragma once

#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/menuprova.h"

#include <QStringList>

// A second company, empty (not even a table), made the program's company
// while the value lives: its database in ggDb and gsNomeConn, its dialect as
// the dialect of the SQL literals, and a menu of its own, which records every
// call, in ggMenuClient. A test gives an engine the context of its own company
// and then checks that nothing reached this one: any read of it fails for a
// missing table, any write leaves a table behind. When it goes, the values
// that were there before come back.
class SecondaAzienda {
public:
    explicit SecondaAzienda(Motore motore);
    ~SecondaAzienda();
    SecondaAzienda(const SecondaAzienda&) = delete;
    SecondaAzienda& operator=(const SecondaAzienda&) = delete;

    // What reached this company: its tables ("tabella: ...") and the calls of
    // its menu ("menu: ..."); empty when it was not touched.
    QStringList Tocchi();

private:
    DatabaseProva m_prova;
    AziendaInstallata m_installata;
    MenuProva m_menu;
    MenuClient* m_menuPrima;
};
