#pragma once

#include "bench/cartellabench.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

// The posting benchmarks' company: the footer benchmark's invoices of 2024
// (10 article rows and 2 expenses each) with the causals, accounts and
// payments the posting needs; a tenth of the invoices each with an advance,
// automatic collection, a gift row, a discount, withholding tax. Written to
// `file` (SQLite).
void ScriviAziendaContabBench(const QString& file, int fatture);

// A copy of the generated company, open and made the program's company
// (database, connection, menu parameters) while the value lives.
struct CopiaAziendaBench {
    explicit CopiaAziendaBench(const QString& base);
    ~CopiaAziendaBench();
    CopiaAziendaBench(const CopiaAziendaBench&) = delete;
    CopiaAziendaBench& operator=(const CopiaAziendaBench&) = delete;

    QTemporaryDir cartella{ModelloCartellaBench(QStringLiteral("copia"))};
    DbAzienda db;
    QString conn;
    MenuProva menu;
    std::optional<AziendaInstallata> installata;
};
