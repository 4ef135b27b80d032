#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/locks/giornale.h"
#include "frame/locks/lavorivivi.h"
#include "platform/data/dbazienda.h"
#include "tests/support/menuprova.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// What the tests of a company file in a shared folder share: a company file
// on the rollback journal in a folder every user may write, and the rows and
// commands of the other program (altroprogramma.h). A real FUSE mount of the
// folder where the machine allows: montaggiofuse.h.

// The journal row of the other program's commands, number `numReg`.
VoceGiornale Voce(int numReg);
// The other program's command on that row: "<comando> F 2024 <numReg>".
QString Comando(const char* comando, int numReg);
// True once `condizione` holds, tried for up to `millisecondi`.
bool Entro(int millisecondi, const std::function<bool()>& condizione);
// The journal written in the file's header: "wal" or "rollback".
QString GiornaleDelFile(const QString& file);
// The programs' sessions in the company file of `contesto`, with the schema's
// own statements for their tables: the sessions and claims of the programs
// that open the file from now on are recorded there too (sessioneazienda.h).
// A row of the journal for them to claim and write.
void SessioniNelFile(const ContestoAzienda& contesto);

// A company file on the rollback journal (as one in a shared folder runs), in
// a folder every user may write, with the table of the journal; this test
// program has it open as the program on the machine that holds it, user
// BIANCHI at the workstation SERVER.
class CartellaCondivisa : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { Chiudi(); }

    ContestoAzienda Contesto() { return {&m_db, m_conn, Dialetto::Sqlite, &m_menu}; }
    const QString& File() const { return m_file; }
    QString Cartella() const { return m_cartella.path(); }
    VitaLavoro Vita(int numReg) { return VitaLavori(Contesto()).Di(Voce(numReg)); }
    // This program leaves the file, as if it had never opened it.
    void Chiudi();
    // This program opens the file again, as at SetUp.
    void Riapri();

private:
    QTemporaryDir m_cartella;
    QString m_file = m_cartella.filePath(QStringLiteral("azienda dell'Àncora.db"));
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
};
