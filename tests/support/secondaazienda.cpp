/*
 * Puts a recording menu in the global pointer while the object lives, and lists the tables and
 * menu calls found.
 */
#include "tests/support/secondaazienda.h"

#include "frame/core/globali.h"

#include <QSqlDatabase>

SecondaAzienda::SecondaAzienda(Motore motore) : m_prova(motore), m_installata(m_prova), m_menuPrima(ggMenuClient)
{
    m_menu.registra = true;
    ggMenuClient = &m_menu;
}

SecondaAzienda::~SecondaAzienda()
{
    // Runs before the members are destroyed, so the global does not keep pointing at m_menu.
    ggMenuClient = m_menuPrima;
}

QStringList SecondaAzienda::Tocchi()
{
    QStringList tocchi;
    for (const QString& tabella : m_prova.Db().Database(m_prova.Conn()).tables())
        tocchi << QStringLiteral("tabella: ") + tabella;
    for (const QString& chiamata : m_menu.chiamate) tocchi << QStringLiteral("menu: ") + chiamata;
    return tocchi;
}
