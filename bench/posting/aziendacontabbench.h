#pragma once

#include "bench/cartellabench.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class AziendaBench;

// The posting benchmarks' company: the footer benchmark's invoices of 2024
// (10 article rows and 2 expenses each) with the causals, accounts and
// payments the posting needs; a tenth of the invoices each with an advance,
// automatic collection, a gift row, a discount, withholding tax (the first
// ten invoices hold one of each); a tenth of the customers with no due dates
// in February, which the first invoices reach. Written to `file` (SQLite).
void ScriviAziendaContabBench(const QString& file, int fatture);
// The same company written on `db`, which has the company's schema: for a
// company of either engine (bench/purge/aziendebench.h).
void ScriviAziendaContabBench(QSqlDatabase& db, int fatture);

// A copy of the generated company, open and made the program's company
// (database, connection, menu parameters) while the value lives.
struct CopiaAziendaBench {
    explicit CopiaAziendaBench(const QString& base);
    // The copy `nome` of `azienda`, released when the value goes unless
    // `tieni`: then `aperta` names it for a later connection, and the caller
    // releases it.
    CopiaAziendaBench(AziendaBench& azienda, const QString& nome, bool tieni = false);
    ~CopiaAziendaBench();
    CopiaAziendaBench(const CopiaAziendaBench&) = delete;
    CopiaAziendaBench& operator=(const CopiaAziendaBench&) = delete;

    QTemporaryDir cartella{ModelloCartellaBench(QStringLiteral("copia"))};
    DbAzienda db;
    QString conn;
    MenuProva menu;
    std::optional<AziendaInstallata> installata;
    QString aperta;  // what DbAzienda opened

private:
    void Apri();

    AziendaBench* m_azienda = nullptr;
    QString m_nome;
    bool m_tieni = false;
};
