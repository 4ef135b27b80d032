/*
 * Prepares the company data of the document-update tests and gives them short ways to write
 * journal rows, open an invoice and read tables back as text. SetUp adds its rows on top of those
 * of SuPiede. The recordsets are opened in the shared ggGestRs() through Contesto(), the same
 * route the code under test takes, while Righe and Valore query the database directly to see what
 * was really written.
 */
#include "tests/docupdate/fixturedocupdate.h"

#include "engines/docupdate/recordsetfattura.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/righedb.h"

void SuAggiornamento::SetUp()
{
    SuPiede::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // the database is used.
    if (IsSkipped()) return;
    // The same user that Lock writes in the journal rows, so the locks of a test count as its own.
    m_menu.utente = QStringLiteral("MARIO");
    Esegui("UPDATE Monete SET Operatore = '/' WHERE Moneta = 'USD'");
    // With the line above, each currency is divided by its rate: 1500 at 1,25 is 1200 euro.
    Esegui("UPDATE Monete SET Operatore = '/' WHERE Moneta <> 'USD'");
    const struct {
        const char* agente;
        const char* sub;
        const char* tipo;
        const char* valuta;
        double provv;
    } agenti[] = {{"T1", "S1", "T", "N", 0}, {"P1", "", "P", "N", 0}, {"L1", "", "L", "N", 0}, {"Q1", "", "Q", "N", 0},
                  {"R1", "S1", "", "N", 0},  {"U1", "", "R", "S", 0}, {"S1", "", "X", "N", 2}};
    for (const auto& a : agenti) {
        Valori valori{{"Agente", a.agente},
                      {"TipoCalcolo", a.tipo},
                      {"TipoLiquid", "F"},
                      {"Valuta", a.valuta},
                      {"Provv", a.provv}};
        // Without a sub-agent the column is left out of the insert, so it takes its default
        // instead of an empty string.
        if (*a.sub) valori.append(qMakePair(QStringLiteral("SubAgente"), QVariant(a.sub)));
        Inserisci("Agenti", valori);
    }
    Inserisci("PianoConti",
              {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}, {"Tipo", "C"}, {"SpeseBan", "S"}});
    Inserisci("PianoConti",
              {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000002"}, {"Tipo", "C"}, {"SpeseBan", "N"}});
}

ContestoAzienda SuAggiornamento::Contesto()
{
    // Built anew at each call, but it points to the database and menu of the fixture and must not
    // outlive the test.
    ContestoAzienda contesto;
    contesto.db = &Db();
    contesto.connessione = Conn();
    contesto.dialetto = DialettoDb();
    contesto.menu = &m_menu;
    return contesto;
}

void SuAggiornamento::Lock(const QString& tipo, int anno, int numReg, const QString& stato, const QString& gestione)
{
    Inserisci("LockGest", {{"Tipo", tipo},
                           {"Anno", anno},
                           {"NumReg", numReg},
                           {"Utente", "MARIO"},
                           {"Stato", stato},
                           {"Gestione", gestione}});
}

QString SuAggiornamento::ApriLock(int numRif, const QString& tipo, int anno)
{
    // The type is quoted as SQL text by ValoreSql; year and number are integers and go in as they
    // are.
    return ggGestRs().Open(Db(), Conn(), QString(),
                           QStringLiteral("SELECT * FROM LockGest WHERE Tipo = %1 AND Anno = %2 AND NumReg = %3")
                               .arg(UtilComuni::ValoreSql(tipo, TipoTesto))
                               .arg(anno)
                               .arg(numRif));
}

QString SuAggiornamento::ApriTestata(int numRif)
{
    // The year is fixed: these helpers find only invoices of 2024.
    return ApriTestataFattura(ggGestRs(), Contesto(), 2024, numRif);
}

QString SuAggiornamento::ApriRighe(int numRif)
{
    return ApriRigheFattura(ggGestRs(), Contesto(), 2024, numRif);
}

QStringList SuAggiornamento::Righe(const QString& sql)
{
    return RigheInTesto(Db(), Conn(), sql);
}

QString SuAggiornamento::Valore(const QString& sql)
{
    const QStringList righe = Righe(sql);
    // A missing row gets a text of its own, so that it cannot pass for an empty value or a Null in
    // a comparison. Further rows are ignored.
    return righe.isEmpty() ? QStringLiteral("<nessuna riga>") : righe.first();
}
