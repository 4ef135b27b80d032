#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/purge/run/selezione.h"
#include "tests/purge/aziendaprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Base of the purge tests: a fresh fixture company on the engine of the
// test executable (MotoreDellaProva: SQLite labelled db, PostgreSQL labelled
// odbc), its fingerprint before the run, and a folder for printed lists.
class CasoCancellazione : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fingerprint expected after deleting these documents of a family.
    QStringList Senza(const QString& famiglia, const QStringList& documenti) const;
    // The texts of a printed list go to a PDF file in the test folder.
    QString FilePdf() const;
    // The fixture company, as the runs take it.
    ContestoAzienda Contesto() const { return azienda->Prova().Contesto(); }

    std::unique_ptr<AziendaProva> azienda;
    QStringList iniziale;
    QTemporaryDir cartella;
};

// Two fingerprints compared; a failure names the rows missing and the rows in excess.
::testing::AssertionResult StessaImpronta(const QStringList& trovata, const QStringList& attesa);

// The fields of a selection, by index of the array "txt".
SelezioneCancellazione Campi(const QHash<int, QString>& txt, int annoLavoro = 2024);
