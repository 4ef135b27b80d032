/*
 * Builds the data the export benchmarks read, in steps that depend on each other.
 * GeneraAziendaDemo writes the base rows; the accounts it made are then given codes and special
 * names, and new movements are numbered after its own until the table holds the count asked for.
 * Accounts are picked by their position in an ordered list, and amounts and dates come from a
 * counter, so nothing is random in what is added here. ScriviComuniMenu stands apart and writes
 * the towns through the company connection or through one it opens and removes itself.
 */
#include "bench/exports/generaesportazioni.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/currency.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tools/demogen/comuni.h"
#include "tools/demogen/generatore.h"
#include "tools/demogen/scrittura.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The three parts together identify an account, in the Where of the updates and in the movement
// rows.
struct Conto {
    QString gruppo, mastro, conto;
};

// The accounts of a kind ("1" ledger, "3" customer), or all of them.
QList<Conto> Conti(DbAzienda& db, const QString& conn, const QString& tipo = QString())
{
    QList<Conto> conti;
    RecDat rs;
    const QString dove = tipo.isEmpty() ? QString() : QStringLiteral(" Where Tipo = '%1'").arg(tipo);
    // The order matters beyond reading: callers take accounts by position, such as the first two
    // customers, and a different order would change which accounts are altered.
    const QString nome = rs.Open(db, conn, QString(),
                                 QStringLiteral("Select Gruppo, Mastro, Conto From PianoConti") + dove
                                     + QStringLiteral(" Order By Gruppo, Mastro, Conto"),
                                 false, RsSolaLettura);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        conti.append({rs.Value(nome, QStringLiteral("Gruppo")).toString(),
                      rs.Value(nome, QStringLiteral("Mastro")).toString(),
                      rs.Value(nome, QStringLiteral("Conto")).toString()});
    }
    rs.Close(nome);
    return conti;
}

// Reads a single number; the query must give it the column name n, by which it is fetched here.
long Numero(DbAzienda& db, const QString& conn, const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const long n = rs.Value(nome, QStringLiteral("n")).toLongLong();
    rs.Close(nome);
    return n;
}

// Wraps the amount as a Currency inside the QVariant, so the insert receives that type and not a
// bare double.
QVariant Importo(double valore)
{
    return QVariant::fromValue(Currency::fromDouble(valore));
}

}  // namespace

void GeneraAziendaEsportazioni(DbAzienda& db, const QString& conn, int anno, int fatture, int movimenti)
{
    const Dialetto dialetto = db.DialettoConn(conn);
    {
        QSqlDatabase sql = db.Database(conn);
        OpzioniDemo opzioni;
        // Documents are invoices and DDTs in equal number, hence twice the invoices.
        opzioni.documenti = 2 * fatture;
        opzioni.anno = anno;
        GeneraAziendaDemo(sql, dialetto, opzioni);
    }
    // Translation codes of five characters on every account.
    {
        // The list is read whole and its recordset closed before the updates touch the same table.
        const QList<Conto> tutti = Conti(db, conn);
        db.BeginTrans(conn);
        int progressivo = 0;
        for (const Conto& c : tutti) {
            // Codes run "00001", "00002" and so on in account order. The width is a minimum, so
            // five characters hold for up to 99999 accounts.
            db.Execute(conn, QStringLiteral("Update PianoConti Set CodTrascodifica = '%1' Where Gruppo = '%2'"
                                            " And Mastro = '%3' And Conto = '%4'")
                                 .arg(++progressivo, 5, 10, QChar(u'0'))
                                 .arg(c.gruppo, c.mastro, c.conto));
        }
        db.CommitTrans(conn);
    }
    const QList<Conto> clienti = Conti(db, conn, QStringLiteral("3"));
    // A sole trader among the customers: a person, whose name the files split
    // into surname and first name, with a tax code, sex, date and town of birth.
    if (clienti.size() > 1) {
        const Conto& c = clienti[1];
        // ScriviComuniMenu writes this same list, so the town of birth has a row among the menu
        // towns.
        const ComuneDemo& nascita = ElencoComuni().first();
        db.Execute(
            conn, QStringLiteral("Update PianoConti Set RagSoc = 'Esposito_Gennaro', RagSoc2 = Null,"
                                 " StatoGiurid = 'F', Sesso = 'M', CodFisc = 'SPSGNR70C15F839X', DatNascita = %1,"
                                 " LocalitaNascita = %2, PrNascita = %3 Where Gruppo = '%4' And Mastro = '%5'"
                                 " And Conto = '%6'")
                      .arg(UtilComuni::ValoreSql(QDate(1970, 3, 15), TipoData, dialetto),
                           UtilComuni::ValoreSql(nascita.comune, TipoTesto, dialetto),
                           UtilComuni::ValoreSql(nascita.siglaProv, TipoTesto, dialetto), c.gruppo, c.mastro, c.conto));
    }
    // A name and an address holding '"' and ';', which the ";"-separated files must quote.
    if (!clienti.isEmpty()) {
        const Conto& c = clienti.first();
        db.Execute(conn,
                   QStringLiteral("Update PianoConti Set RagSoc = 'Bar \"Da Nino\"; Caffè & C.', RagSoc2 = 'S.n.c.',"
                                  " Indirizzo = 'Via Roma 1; scala \"B\"' Where Gruppo = '%1' And Mastro = '%2'"
                                  " And Conto = '%3'")
                       .arg(c.gruppo, c.mastro, c.conto));
    }
    const QList<Conto> ricavi = Conti(db, conn, QStringLiteral("1"));
    // The highest number of the year; each new movement takes the next one, so it cannot collide
    // with the demo rows of that year.
    long numReg =
        Numero(db, conn, QStringLiteral("Select Max(NumReg) As n From MovPnTesFatt Where Anno = %1").arg(anno));
    // Counts the movements of all years, because `movimenti` is a target for the whole table and
    // not for `anno` alone.
    long esistenti = Numero(db, conn, QStringLiteral("Select Count(*) As n From MovPnTesFatt"));
    // The loop below takes remainders by clienti.size() and by ricavi.size() - 2, so both must be
    // above zero. With too few accounts no movement is added, and the changes already committed
    // remain.
    if (clienti.isEmpty() || ricavi.size() < 3) return;
    // The first ledger account serves for VAT and the second for the bank; the revenue lines
    // rotate over the others, from index 2.
    const Conto& iva = ricavi[0];
    const Conto& banca = ricavi[1];

    db.BeginTrans(conn);
    {
        Scrittura s(db.Database(conn), dialetto);
        // Writes the head of a movement. The registration number doubles as protocol number, and
        // one date serves for registration, document and VAT period.
        const auto testata = [&](long reg, const QString& causale, const QString& numDoc, const QDate& data) {
            s.Inserisci("MovPnTesFatt", {{"Anno", anno},
                                         {"NumReg", qlonglong(reg)},
                                         {"DataReg", data},
                                         {"DataDoc", data},
                                         {"Causale", causale},
                                         {"PreDoc", QStringLiteral("B")},
                                         {"NumDoc", numDoc},
                                         {"PreProt", QStringLiteral("A")},
                                         {"NumProt", qlonglong(reg)},
                                         {"Moneta", QStringLiteral("Euro")},
                                         {"Cambio", 1.0},
                                         {"PeriodoIva", data.month()},
                                         {"AnnoIva", anno},
                                         {"AnnoFat", anno},
                                         {"NumRifFat", 0},
                                         {"DescrCausale", causale == QLatin1String("FV") ? QStringLiteral("Vendita")
                                                                                         : QStringLiteral("Incasso")}});
        };
        // Writes one line of a movement. The exchange rate in the head is 1, so the currency
        // amount and the company amount are the same figure.
        const auto riga = [&](long reg, int rigReg, const Conto& c, const char* tipo, const char* dareAvere,
                              double importo, const QVariant& codiceIva, const QVariant& forzatura) {
            s.Inserisci("MovPnDettFatt", {{"Anno", anno},
                                          {"NumReg", qlonglong(reg)},
                                          {"RigReg", rigReg},
                                          {"RigLiv", rigReg},
                                          {"TipoPartita", QString::fromLatin1(tipo)},
                                          {"GruppoPartita", c.gruppo},
                                          {"MastroPartita", c.mastro},
                                          {"ContoPartita", c.conto},
                                          {"DareAvere", QString::fromLatin1(dareAvere)},
                                          {"ImportoMon", Importo(importo)},
                                          {"Importo", Importo(importo)},
                                          {"Imposta", Importo(0)},
                                          {"Iva", codiceIva},
                                          {"Forzatura", forzatura}});
        };
        // `i` counts documents and `esistenti` movements, two to a pass. With 10 present and a
        // target of 13 it adds a sale, a collection and a last sale without its collection. A
        // target already reached adds nothing.
        for (long i = 0; esistenti < movimenti; ++i) {
            const Conto& cliente = clienti[int(i % clienti.size())];
            const Conto& ricavo = ricavi[2 + int(i % (ricavi.size() - 2))];
            // At most 359 days after 1 January, so the date stays inside `anno` and agrees with
            // the year columns.
            const QDate data = QDate(anno, 1, 1).addDays(int(i % 360));
            const QString numDoc = QString::number(i + 1);
            // Amounts run from 10 to 1259.75 in quarters and repeat only after 5000 documents, as
            // 37 and 5000 share no factor. For i = 1 the taxable amount is 19.25.
            const double imponibile = 10 + (i * 37 % 5000) / 4.0;
            // Currency strips the binary residue of the product, so the lines add up: 19.25 gives
            // 4.235 of VAT and 23.485 in all.
            const double imposta = Currency::fromDouble(imponibile * 0.22).toDouble();
            testata(++numReg, QStringLiteral("FV"), numDoc, data);
            // The customer is debited with the total, against the credits to revenue and VAT that
            // follow; changing one amount alone would unbalance the movement.
            riga(numReg, 1, cliente, "3", "D", imponibile + imposta, QVariant(), QVariant());
            riga(numReg, 2, ricavo, "1", "A", imponibile, QStringLiteral("22"), QVariant());
            riga(numReg, 3, iva, "1", "A", imposta, QVariant(), QStringLiteral("I"));
            // The VAT row repeats the taxable amount and the tax of the lines above, and must
            // change together with them.
            s.Inserisci("MovPnIvaFatt", {{"Anno", anno},
                                         {"NumReg", qlonglong(numReg)},
                                         {"RigaIva", 1},
                                         {"TipoPartita", QStringLiteral("3")},
                                         {"GruppoPartita", cliente.gruppo},
                                         {"MastroPartita", cliente.mastro},
                                         {"ContoPartita", cliente.conto},
                                         {"Iva", QStringLiteral("22")},
                                         {"ImponibileMon", Importo(imponibile)},
                                         {"Imponibile", Importo(imponibile)},
                                         {"ImpostaMon", Importo(imposta)},
                                         {"Imposta", Importo(imposta)}});
            ++esistenti;
            // Checked between the two halves of the pass, or an odd remainder would end one
            // movement over the target.
            if (esistenti >= movimenti) break;
            // The collection has its own registration number but the document number, date and
            // customer of the sale. It credits the customer with the same total and debits the
            // bank, so the two movements offset each other; it has no VAT row.
            testata(++numReg, QStringLiteral("IN"), numDoc, data);
            riga(numReg, 1, cliente, "3", "A", imponibile + imposta, QVariant(), QVariant());
            riga(numReg, 2, banca, "1", "D", imponibile + imposta, QVariant(), QVariant());
            ++esistenti;
        }
    }
    db.CommitTrans(conn);
}

QString ScriviComuniMenu(DbAzienda& db, const QString& conn, const QString& fileMenu)
{
    const bool server = db.DialettoConn(conn) == Dialetto::Postgres;
    const QString tabella = server ? QStringLiteral("Velmenu.Comuni") : QStringLiteral("Comuni");
    const QString nomeMenu = QStringLiteral("comunimenu");
    // On PostgreSQL the menu is a schema of the company database, so the open connection serves.
    // SQLite needs a second connection, under a name of its own so that it replaces no other.
    QSqlDatabase menu = server ? db.Database(conn) : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeMenu);
    if (!server) {
        menu.setDatabaseName(fileMenu);
        if (!menu.open()) throw ErroreRuntime(0, QStringLiteral("Database del menu non aperto: ") + fileMenu);
    }
    {
        QSqlQuery q(menu);
        // Takes the outcome of a call already made on `q`, so lastError still refers to that call.
        const auto esegui = [&q](bool riuscita) {
            if (!riuscita) throw ErroreRuntime(0, QStringLiteral("Comuni del menu: ") + q.lastError().text());
        };
        if (server) esegui(q.exec(QStringLiteral("CREATE SCHEMA Velmenu")));
        // A plain CREATE: a table already there makes it fail and raise, so the target must not
        // hold one yet.
        esegui(
            q.exec(QStringLiteral("CREATE TABLE %1 (Comune VARCHAR(40), SiglaProv VARCHAR(2), CodErariale VARCHAR(4),"
                                  " CAP VARCHAR(5))")
                       .arg(tabella)));
        esegui(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(tabella)));
        for (const ComuneDemo& c : ElencoComuni()) {
            q.addBindValue(c.comune);
            q.addBindValue(c.siglaProv);
            q.addBindValue(c.codErariale);
            q.addBindValue(c.cap);
            esegui(q.exec());
        }
    }
    if (!server) {
        menu.close();
        // removeDatabase needs the connection to be out of use: the query ended with its block,
        // and this assignment drops the last handle held here.
        menu = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeMenu);
    }
    return server ? QStringLiteral("Velmenu") : fileMenu;
}
