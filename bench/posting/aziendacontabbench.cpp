/*
 * Generates the company the posting benchmarks run on and opens copies of it as the program's
 * current company. The invoices of the footer benchmark are written first, then reshaped by fixed
 * updates, so that equal sizes give the same posting cases. CopiaAziendaBench opens a copy and
 * points the program's globals at it; its destructor undoes this in reverse. Since ggMenuClient is
 * one global, only one copy can be current at a time.
 */
#include "bench/posting/aziendacontabbench.h"

#include "bench/footer/aziendabench.h"
#include "bench/purge/aziendebench.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "platform/util/errore.h"
#include "schema/schema.h"

#include <QFile>
#include <QSqlQuery>
#include <cstdio>

namespace {

// A statement that fails is printed and the following ones still run.
void Esegui(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) std::printf("%s\n", qPrintable(sql));
}

// The masters the posting needs beside those of the footer's company.
void Contabilita(QSqlDatabase& db)
{
    // The invoices' causal: principal rows on side D, VAT on account 06/06/000001. CauCon.CausFatt
    // in Parametri names the same code.
    Esegui(db, QStringLiteral("INSERT INTO Causali (Causale, TipoCausale, TipoReg, InValuta, NotaVar, SplitPay, "
                              "SegnoPrinc, IvaGruppo, IvaMastro, IvaConto) VALUES ('V', 'V', 'V', 'N', 'N', 'N', 'D', "
                              "'06', '06', '000001')"));
    Esegui(db, QStringLiteral("INSERT INTO Causali (Causale, SegnoPrinc) VALUES ('ANT', 'A')"));
    Esegui(db, QStringLiteral("INSERT INTO Causali (Causale, SegnoPrinc) VALUES ('INC', 'D')"));
    Esegui(db, QStringLiteral("UPDATE FattDocumenti SET Causale = 'V'"));
    // Payment type with automatic collection, which names the causal INC inserted above.
    Esegui(db, QStringLiteral("INSERT INTO PagTipi (PagTipo, TipoEffetto, AddBolli, RegIncAut, Gruppo, Mastro, Conto, "
                              "Causale) VALUES ('RI', '0', 'N', 'S', '05', '02', '000001', 'INC')"));
    Esegui(db, QStringLiteral("INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES ('RIM', 'RI', 0)"));
    Esegui(db, QStringLiteral("UPDATE FatTest SET Stato = 'S', PreDoc = 'A', Tipo = '3'"));
    Esegui(db, QStringLiteral("INSERT INTO Causali (Causale, SegnoPrinc) VALUES ('OMA', 'D')"));
    Esegui(db, QStringLiteral("INSERT INTO Causali (Causale, SegnoPrinc) VALUES ('RIT', 'A')"));
    // Runs after RIM is inserted, so that payment gets the same terms as the others.
    Esegui(db, QStringLiteral("UPDATE Pagamenti SET Decorrenza = 'D', Periodicita = 'M', NumGGMM = 1"));
    // The remainders 3, 7, 5, 9 and 1 keep the cases apart: invoice 13 has an advance, 17
    // automatic collection, 15 a gift row, 19 a discount, 11 withholding, and none has two. Even
    // numbers get none of them.
    Esegui(db, QStringLiteral("UPDATE FatTest SET Acconto = 10 WHERE NumRif % 10 = 3"));
    Esegui(db, QStringLiteral("UPDATE FatTest SET Pagamento = 'RIM' WHERE NumRif % 10 = 7"));
    // Gifts, a discount and withholding on their own tenths.
    Esegui(db, QStringLiteral("UPDATE FatDett SET Omaggio = 'S' WHERE RigDet = 1 AND NumRif % 10 = 5"));
    Esegui(db, QStringLiteral("UPDATE FatTest SET Abbuono = 2.5 WHERE NumRif % 10 = 9"));
    // Withholding is set in two places on the same tenth: the rate on the header here, the rows
    // subject to it in the next statement.
    Esegui(db, QStringLiteral("UPDATE FatTest SET PercRitAcc = 20 WHERE NumRif % 10 = 1"));
    Esegui(db, QStringLiteral("UPDATE FatDett SET SoggRitAcc = 'S' WHERE NumRif % 10 = 1"));
    // A tenth of the customers without due dates in February: theirs move to March 10th. The invoices
    // are dated from January 2nd, one a day, and due a month later: the first ones already reach it.
    Esegui(db, QStringLiteral("UPDATE PianoConti SET MeseNoEf1 = 2, GioMesSucc1 = 10 WHERE Tipo = 'C' AND Conto LIKE "
                              "'%0'"));
}

// The causal codes here (ANT, V, OMA, RIT) must match those Contabilita inserts: a code missing
// from Causali makes the plain SQL side get an empty causal. The accounting year covers 2024, the
// year of the invoices.
void Parametri(MenuProva& menu)
{
    menu.parametri = {
        {"CauCon.GruppoVen", "04"},       {"CauCon.MastroVen", "01"},          {"CauCon.ContoVen", "000001"},
        {"CoGe.AnnoCorr", "2024"},        {"CoGe.DataInizCont", "01/01/2024"}, {"CoGe.DataFineCont", "31/12/2024"},
        {"CoGe.ApertoPrec", "N"},         {"CoGe.IvaCassaAttiva", "N"},        {"CauCon.GruppoAnt", "06"},
        {"CauCon.MastroAnt", "05"},       {"CauCon.ContoAnt", "000001"},       {"CauCon.CausAnticipi", "ANT"},
        {"CauCon.CausFatt", "V"},         {"CauCon.GruppoArr", "05"},          {"CauCon.MastroArr", "03"},
        {"CauCon.ContoArr", "000099"},    {"CauCon.GruppoOmaggi", "07"},       {"CauCon.MastroOmaggi", "02"},
        {"CauCon.ContoOmaggi", "000001"}, {"CauCon.CausOmaggi", "OMA"},        {"CauCon.GruppoAbbPass", "07"},
        {"CauCon.MastroAbbPass", "03"},   {"CauCon.ContoAbbPass", "000001"},   {"CauCon.GruppoRitAccVen", "06"},
        {"CauCon.MastroRitAccVen", "07"}, {"CauCon.ContoRitAccVen", "000001"}, {"CauCon.CausRit", "RIT"},
    };
    menu.utente = QStringLiteral("bench");
}

}  // namespace

void ScriviAziendaContabBench(const QString& file, int fatture)
{
    QFile(file).open(QIODevice::WriteOnly);
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    {
        // The inner block drops this handle before the connection is closed, as Qt wants no
        // QSqlDatabase copy in use when a connection is removed.
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        ScriviAziendaContabBench(sql, fatture);
    }
    db.ChiudiConnessione(conn);
}

void ScriviAziendaContabBench(QSqlDatabase& db, int fatture)
{
    // Must come first: the updates in Contabilita change rows written here and would otherwise
    // match nothing.
    ScriviAziendaBench(db, fatture);
    Contabilita(db);
}

CopiaAziendaBench::CopiaAziendaBench(const QString& base)
{
    // The copy lives in the object's own temporary folder and goes with it; m_azienda stays null,
    // so the destructor has nothing to release.
    aperta = cartella.filePath(QStringLiteral("azienda.db"));
    QFile::copy(base, aperta);
    Apri();
}

CopiaAziendaBench::CopiaAziendaBench(AziendaBench& azienda, const QString& nome, bool tieni)
    : m_azienda(&azienda), m_nome(nome), m_tieni(tieni)
{
    aperta = azienda.Copia(nome);
    Apri();
}

void CopiaAziendaBench::Apri()
{
    conn = db.ApriConnessione(aperta);
    Parametri(menu);
    giDecImportiDitta = 2;
    // Needs the open connection, hence after ApriConnessione.
    installata.emplace(db, conn);
    ggMenuClient = &menu;
}

CopiaAziendaBench::~CopiaAziendaBench()
{
    // The global pointer is cleared before the menu it points to is destroyed, and installata goes
    // while its connection is still open.
    ggMenuClient = nullptr;
    installata.reset();
    db.ChiudiConnessione(conn);
    if (!m_azienda || m_tieni) return;
    // An exception leaving a destructor would end the program, so a failed release is only
    // reported.
    try {
        m_azienda->Rilascia(m_nome);
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Copia %s non eliminata: %s\n", qPrintable(m_nome), qPrintable(e.descrizione()));
    }
}
