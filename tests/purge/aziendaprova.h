#pragma once

#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// The company of the purge tests: invoices, DDTs and received e-invoices
// across years, states, prefixes and types (some codes stored in lower case),
// each with its rows, plus orphan rows of every kind. It becomes the
// program's company database (ggDb, gsNomeConn) while it lives.
class AziendaProva {
public:
    explicit AziendaProva(Motore motore);
    ~AziendaProva();

    DatabaseProva& Prova() { return *m_prova; }
    void Esegui(const QString& sql);
    // A LockGest row of that type and year.
    void Blocca(const QString& tipo, int anno);

    // Every row of the purge tables, as "table year/number row" per row, sorted.
    QStringList Impronta();
    // The rows of the fingerprint that belong to the document year/number
    // (orphans that share its key excluded).
    static QStringList RigheDi(const QStringList& impronta, const QString& documento, const QString& famiglia);

private:
    std::unique_ptr<DatabaseProva> m_prova;
    std::unique_ptr<AziendaInstallata> m_installata;
};

// The orphan rows of the fixture, as the fingerprint writes them.
QStringList OrfaniProva();
