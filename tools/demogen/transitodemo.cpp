/*
 * Fills a demo company with posted invoices and their transit entries, ready for a ledger transfer
 * run. GeneraTransitoDemo loads the customers, then in one transaction derives date, customer and
 * amounts of each invoice from its number alone, with no random source. The same number is used as
 * document, registration and protocol number, and so ties the rows of the four tables together.
 * PreparaAziendaTransito first builds a small company, empties the tables concerned and then calls
 * GeneraTransitoDemo.
 */
#include "tools/demogen/transitodemo.h"

#include "platform/util/errore.h"
#include "tools/demogen/generatore.h"
#include "tools/demogen/intransazione.h"

#include <QDate>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct Cliente {
    QString gruppo;
    QString mastro;
    QString conto;
    QString pagamento;
};

// Returns the customer accounts that have a payment, since that code is copied to both the invoice
// and the entry header. The ORDER BY matters: customers are picked by position, so a varying order
// would change the rows from run to run.
QList<Cliente> Clienti(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Gruppo, Mastro, Conto, Pagamento FROM PianoConti WHERE Tipo = '3'"
                               " AND Pagamento IS NOT NULL ORDER BY Gruppo, Mastro, Conto")))
        throw ErroreRuntime(3000, q.lastError().text(), QStringLiteral("GeneraTransitoDemo"));
    QList<Cliente> clienti;
    while (q.next())
        clienti.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    // An empty list must stop here, because the caller takes a remainder by its size and would
    // divide by zero.
    if (clienti.isEmpty())
        throw ErroreRuntime(3021, QStringLiteral("L'azienda non ha clienti con un pagamento"),
                            QStringLiteral("GeneraTransitoDemo"));
    return clienti;
}

// One line of the entry before it is written. VAT code and Forzatura are variants so that a line
// without them can leave the column Null.
struct RigaTransito {
    const char* tipo;
    QString gruppo;
    QString mastro;
    QString conto;
    const char* dareAvere;
    double importo;
    double imposta;
    QVariant iva;
    QVariant forzatura;
};

}  // namespace

void GeneraTransitoDemo(QSqlDatabase& db, Dialetto dialetto, int anno, int numero, int primo)
{
    // Read before the transaction starts, so a company without suitable customers fails before
    // anything is written.
    const QList<Cliente> clienti = Clienti(db);
    InTransazione(db, dialetto, QStringLiteral("GeneraTransitoDemo"), [&](Scrittura& s) {
        // Covers primo to primo + numero - 1. The start must not be negative, as a negative
        // remainder would index outside the customer list.
        for (int n = primo; n < primo + numero; ++n) {
            const Cliente& c = clienti.at(n % clienti.size());
            // The offset runs from 0 to 359, so the date stays within the year: invoice 1 falls on
            // 2 January and invoice 360 on 1 January again.
            const QDate data = QDate(anno, 1, 1).addDays(n % 360);
            // Invoice 1 gives 100 + 1 + 0.01 = 101.01. As 997 and 89 share no factor, an amount
            // pattern repeats only after 88733 invoices.
            const double imponibile = 100 + (n % 997) + (n % 89) / 100.0;
            // Multiplying by 22 yields the tax in cents, which is rounded before going back to
            // euro: 101.01 gives 2222.22, then 2222, then 22.22. The total is 123.23.
            const double imposta = qRound(imponibile * 22) / 100.0;
            const double totale = imponibile + imposta;
            s.Inserisci("FatTest", {{"Anno", anno},
                                    {"NumRif", n},
                                    {"FattDocumento", QStringLiteral("FV")},
                                    {"PreDoc", QStringLiteral("T")},
                                    {"NumDoc", n},
                                    {"DataDoc", data},
                                    {"Stato", QStringLiteral("C")},
                                    {"GruppoCli", c.gruppo},
                                    {"MastroCli", c.mastro},
                                    {"ContoCli", c.conto},
                                    {"Pagamento", c.pagamento},
                                    {"Moneta", QStringLiteral("EUR")},
                                    {"Cambio", 1.0},
                                    {"AnnoCont", anno},
                                    {"NumCont", 0}});
            // The entry tables take the document number as text, whereas the invoice header above
            // receives the integer.
            const QString numDoc = QString::number(n);
            // AnnoFat and NumRifFat lead back to the invoice just written.
            s.Inserisci("MovPnTesFatt", {{"Anno", anno},
                                         {"NumReg", n},
                                         {"DataReg", data},
                                         {"Causale", QStringLiteral("FV")},
                                         {"Pagamento", c.pagamento},
                                         {"PreDoc", QStringLiteral("T")},
                                         {"NumDoc", numDoc},
                                         {"DataDoc", data},
                                         {"PreProt", QStringLiteral("T")},
                                         {"NumProt", n},
                                         {"DataProt", data},
                                         {"Moneta", QStringLiteral("EUR")},
                                         {"Cambio", 1.0},
                                         {"AnnoFat", anno},
                                         {"NumRifFat", n}});
            // The debit equals the two credits: 123.23 against 101.01 plus 22.22. The tax on the
            // revenue line accompanies its VAT code and is not a further credit.
            const RigaTransito righe[] = {
                {"3", c.gruppo, c.mastro, c.conto, "D", totale, 0, QVariant(), QVariant()},
                {"1", QStringLiteral("60"), QStringLiteral("01"), QStringLiteral("0001"), "A", imponibile, imposta,
                 QStringLiteral("22"), QStringLiteral("N")},
                {"1", QStringLiteral("25"), QStringLiteral("01"), QStringLiteral("0001"), "A", imposta, 0, QVariant(),
                 QStringLiteral("I")},
            };
            int rig = 0;
            for (const RigaTransito& r : righe) {
                ++rig;
                s.Inserisci("MovPnDettFatt", {{"Anno", anno},
                                              {"NumReg", n},
                                              {"RigReg", rig},
                                              {"RigLiv", rig},
                                              {"PreProt", QStringLiteral("T")},
                                              {"NumProt", n},
                                              {"DataProt", data},
                                              {"PreDoc", QStringLiteral("T")},
                                              {"NumDoc", numDoc},
                                              {"DataDoc", data},
                                              {"TipoPartita", QString::fromLatin1(r.tipo)},
                                              {"GruppoPartita", r.gruppo},
                                              {"MastroPartita", r.mastro},
                                              {"ContoPartita", r.conto},
                                              {"DareAvere", QString::fromLatin1(r.dareAvere)},
                                              {"ImportoMon", r.importo},
                                              {"Importo", r.importo},
                                              {"ImpostaMon", r.imposta},
                                              {"Imposta", r.imposta},
                                              {"Cambio", 1.0},
                                              {"Iva", r.iva},
                                              {"Forzatura", r.forzatura}});
            }
            // One line is enough because the whole invoice is at 22%. Its base and tax must equal
            // those of the revenue line.
            s.Inserisci("MovPnIvaFatt", {{"Anno", anno},
                                         {"NumReg", n},
                                         {"RigaIva", 1},
                                         {"TipoPartita", QStringLiteral("3")},
                                         {"GruppoPartita", c.gruppo},
                                         {"MastroPartita", c.mastro},
                                         {"ContoPartita", c.conto},
                                         {"Iva", QStringLiteral("22")},
                                         {"ImponibileMon", imponibile},
                                         {"Imponibile", imponibile},
                                         {"ImpostaMon", imposta},
                                         {"Imposta", imposta}});
        }
    });
}

void PreparaAziendaTransito(QSqlDatabase& db, Dialetto dialetto, int anno, int numero)
{
    OpzioniDemo opzioni;
    opzioni.documenti = 60;
    // The company is built for the year before, so its own documents do not fall in the year being
    // filled.
    opzioni.anno = anno - 1;
    GeneraAziendaDemo(db, dialetto, opzioni);
    QSqlQuery q(db);
    // This must come before the new invoices are added, or they would be deleted too. Table names
    // are joined into the statement because SQL cannot bind them as parameters. The first failure
    // throws, and no invoices are then generated.
    for (const char* tabella : {"LockGest", "MovPnTesFatt", "MovPnDettFatt", "MovPnIvaFatt", "FatTest", "Scadenze"}) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabella)))
            throw ErroreRuntime(3000, q.lastError().text(), QStringLiteral("PreparaAziendaTransito"));
    }
    GeneraTransitoDemo(db, dialetto, anno, numero);
}
