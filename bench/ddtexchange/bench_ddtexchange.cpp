// Times the DDT export of a generated company (bench/ddtexchange/
// aziendaddtbench.h: 10 rows, 20 level rows and 2 expenses per DDT) against
// plain SQL that reads the same rows with one ordered query per table, writes
// the same bytes and marks with one statement; then the import of the file
// written into a company holding only the masters, against bare SQL that
// reads the file line by line twice, makes the same master lookups, inserts
// the same header, lock, expense and staged rows and copies the staging into
// the live tables, every statement prepared once and its values bound, one
// transaction per DDT as the import commits, each DDT's origin looked up and
// recorded as the import records it. Every measure runs in a process
// of its own on a fresh copy of its company, so that its peak memory is its
// own; each runs three times (--giri). Prints the best times, the ratio, the worst
// times and the peaks. Every copy of the export, and every copy of the
// import, must end with the contents of the run's first copy in every table
// (bench/improntetabelle.h), read after the child ends: a table that differs
// is printed and ends the bench with 1; "--guasto-di-prova" spoils a quantity
// the import's run wrote, which the comparison must find. Runs on SQLite, and
// on PostgreSQL too when CARDELLO_ODBC_CONNECT names a server.
//
//   bench_ddtexchange [ddt=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/ddtexchange/aziendaddtbench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "frame/core/globali.h"
#include "frame/files/codifica1252.h"
#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "jobs/ddtexchange/run/tokenddt.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Year of the generated DDTs, and of the 31 December up to which both exports select; the two must
// agree or the exports find nothing.
constexpr int kAnno = 2024;

// Runs a statement given as text and returns it placed before its first row. Forward-only has to
// be set before exec() to take effect; it spares the driver from keeping rows already read. A
// failure becomes an ErroreRuntime that carries the SQL.
QSqlQuery Esegui(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(": ") + sql);
    return q;
}

// Runs a statement already prepared, with the values bound at that moment. Inside CaricoSql it is
// called as ::Esegui, because the member of the same name hides it.
void Esegui(QSqlQuery& q)
{
    if (!q.exec()) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(": ") + q.lastQuery());
}

// Reads every value of every row, as a writer that touches each column does.
void Leggi(QSqlDatabase& db, const QString& sql)
{
    // The conversion to text makes the cost of reading a column part of the time, even though the
    // result is dropped.
    QSqlQuery q = Esegui(db, sql);
    const int colonne = q.record().count();
    while (q.next()) {
        for (int i = 0; i < colonne; ++i) q.value(i).toString();
    }
}

// The export in plain SQL: the four tables read in file order, the file's
// bytes written, the DDTs marked with one statement.
void ScaricoSql(DbAzienda& db, const QString& conn, const QString& file, const QByteArray& attesi)
{
    QSqlDatabase sql = db.Database(conn);
    // The DDTs still to be exported. The Is Null test is needed because in SQL NULL <> 'S' is not
    // true, so a DDT never marked would be left out. The same condition selects the rows read and,
    // further down, the DDTs marked.
    const QString dove =
        QStringLiteral(" Where (DdtTest.Trasferito Is Null Or DdtTest.Trasferito <> 'S') And DdtTest.DataRif <= ")
        + UtilComuni::ValoreSql(QDate(kAnno, 12, 31), TipoData, db.DialettoConn(conn));
    // One arg() call fills both %1 with the table that is joined to its header, so that the
    // condition on DdtTest also limits expenses, article rows and level rows.
    const QString unione =
        QStringLiteral(" Inner Join DdtTest On DdtTest.Anno = %1.Anno And DdtTest.NumRif = %1.NumRif");
    Leggi(sql, QStringLiteral("Select DdtTest.* From DdtTest") + dove + QStringLiteral(" Order By Anno, NumRif"));
    Leggi(sql, QStringLiteral("Select DdtSpese.* From DdtSpese") + unione.arg(QStringLiteral("DdtSpese")) + dove
                   + QStringLiteral(" Order By DdtSpese.Anno, DdtSpese.NumRif, DdtSpese.Riga"));
    Leggi(sql, QStringLiteral("Select DdtDett.* From DdtDett") + unione.arg(QStringLiteral("DdtDett")) + dove
                   + QStringLiteral(" Order By DdtDett.Anno, DdtDett.NumRif, DdtDett.RigDet"));
    // Level rows hold RigLiv but are read in the order of RigDet, so they pass through their
    // article row to reach both the sort column and the header.
    Leggi(sql, QStringLiteral("Select DdtLiv.* From DdtLiv Inner Join DdtDett On DdtDett.Anno = DdtLiv.Anno"
                              " And DdtDett.NumRif = DdtLiv.NumRif And DdtDett.RigLiv = DdtLiv.RigLiv")
                   + unione.arg(QStringLiteral("DdtDett")) + dove
                   + QStringLiteral(
                       " Order By DdtDett.Anno, DdtDett.NumRif, DdtDett.RigDet, DdtLiv.Livello1, DdtLiv.Livello2"));
    // flush() empties Qt's buffer and fsync() waits for the disk, so the time includes a file
    // really stored. The DDTs are marked only after this succeeds: a failed write throws and
    // leaves them to be exported again.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(attesi) != attesi.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + file);
    }
    db.BeginTrans(conn);
    // The same condition without its table prefix, since the Update names DdtTest alone. The
    // replacement works on a copy because replace() changes the string in place.
    db.Execute(conn, QStringLiteral("Update DdtTest Set Trasferito = 'S'")
                         + QString(dove).replace(QStringLiteral("DdtTest."), QString()));
    db.CommitTrans(conn);
}

// The bare import: what one table's records insert, as prepared statements.
struct Inserimento {
    QList<int> campi;  // positions of the written fields in the record
    QList<int> tipi;   // their local type codes
    QSqlQuery query;
};

// Turns a token of the file into the value to bind. A blank one becomes a null variant, stored as
// NULL; "12,5" becomes 12.5 in a decimal column; a date that can't be read becomes a null date.
// Text is taken from the token before trimming, so its outer spaces survive, and the mark "~§"
// becomes a line break again.
QVariant Valore(const QString& token, int tipo)
{
    const QString t = token.trimmed();
    if (t.isEmpty()) return QVariant();
    switch (tipo) {
    case TipoIntero:
    case TipoLungo: return t.toLongLong();
    case TipoSingolo:
    case TipoDouble:
    case TipoValuta: return QString(t).replace(u',', u'.').toDouble();
    case TipoData: return TokenDdt::Data(t).value_or(QDateTime());
    default: return QString(token).replace(QString::fromUtf8("~§"), QStringLiteral("\r\n"));
    }
}

class CaricoSql {
public:
    CaricoSql(DbAzienda& db, const QString& conn) : m_sql(db.Database(conn)), m_db(db), m_conn(conn) {}

    // The whole file is checked before anything is written: a missing code throws in the first
    // pass, with the live tables untouched. The rename comes last, so a file whose load throws
    // keeps its name.
    void Esegui(const QString& file)
    {
        Passo(file, true);
        Passo(file, false);
        QFile::rename(file, file + QStringLiteral(".old"));
    }

private:
    // The forward-only setting is made before the statement is prepared, and holds for all its
    // later executions.
    QSqlQuery Prepara(const QString& sql)
    {
        QSqlQuery q(m_sql);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(": ") + sql);
        return q;
    }

    // The additional columns of line 1, then the statements of each table.
    void Intestazione(const QString& riga)
    {
        const QStringList parti = riga.split(u'\t');
        QHash<QChar, QStringList> aggiuntive;
        for (qsizetype i = 1; i + 1 < parti.size(); i += 2) aggiuntive[parti[i].at(0).toUpper()] << parti[i].mid(2);
        // Columns whose value in the file is not used, because the load assigns its own numbers.
        // They are matched without regard to case.
        const QHash<QChar, QStringList> chiavi{{u'T', {"Anno", "NumRif"}},
                                               {u'S', {"Riga"}},
                                               {u'D', {"RigLiv", "RigDet", "Anno", "NumRif"}},
                                               {u'L', {"RigLiv", "Anno", "NumRif"}}};
        // Headers and expenses go straight to the live tables; article and level rows wait in the
        // staging tables until Chiudi() moves them.
        const QHash<QChar, QString> destinazioni{
            {u'T', "DdtTest"}, {u'S', "DdtSpese"}, {u'D', "DdtDettApp"}, {u'L', "DdtLivApp"}};
        // The key columns that open each INSERT. Their order must be that of the key lists Passo()
        // hands to Inserisci(), or the numbers end up in the wrong columns: for 'D' these are
        // year, number, RigDet, RigLiv.
        const QHash<QChar, QStringList> chiaviScritte{{u'T', {"Anno", "NumRif"}},
                                                      {u'S', {"Anno", "NumRif", "Riga"}},
                                                      {u'D', {"Anno", "NumRif", "RigDet", "RigLiv"}},
                                                      {u'L', {"Anno", "NumRif", "RigLiv"}}};
        for (const TracciatoDdt::Record* r : TracciatoDdt::Tutti()) {
            QHash<QString, int> tipi;
            // Types come from the company's own table, keyed in lower case because the record
            // layout may spell a name differently.
            for (const CampoTabella& c : m_db.Campi(m_conn, r->tabella)) tipi.insert(c.nome.toLower(), c.tipo);
            Inserimento ins;
            QStringList colonne = chiaviScritte[r->lettera];
            // Additional columns follow the fixed ones, as their values do in the records, so an
            // index in this list is also a position in the line.
            const QStringList tutte = r->colonne + aggiuntive.value(r->lettera);
            for (qsizetype i = 0; i < tutte.size(); ++i) {
                // Skipping a key column does not shift the others: if the column at position 1 is
                // skipped, the next one is still recorded as position 2.
                if (chiavi[r->lettera].contains(tutte[i], Qt::CaseInsensitive)) continue;
                ins.campi << int(i);
                // A column not found among the table's fields is bound as text.
                ins.tipi << tipi.value(tutte[i].toLower(), TipoTesto);
                colonne << tutte[i];
            }
            // One question mark per column, keys first and then the fields of the file, the order
            // in which Inserisci() binds them.
            ins.query = Prepara(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                    .arg(destinazioni[r->lettera], colonne.join(QStringLiteral(", ")),
                                         QStringList(colonne.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
            m_inserimenti[r->lettera] = std::move(ins);
        }
    }

    // The lookups of the check pass: one query per code named, the article's
    // level groups, then the level row's codes.
    void Controlla(QChar lettera, const QStringList& campi)
    {
        // Reads a field by column name. For a name the record lacks, indexOf() gives -1 and
        // value() an empty text, which then counts as a code not given.
        const auto campo = [&](const TracciatoDdt::Record& r, const char* nome) {
            return campi.value(r.colonne.indexOf(QLatin1String(nome))).trimmed();
        };
        // Looks up one code, which may span several columns. If all its parts are empty there is
        // nothing to check; if only some are, the query still runs and must find a row. No row
        // found throws and ends the load.
        const auto esiste = [&](QSqlQuery& q, const QStringList& valori) {
            if (std::all_of(valori.cbegin(), valori.cend(), [](const QString& v) { return v.isEmpty(); })) return;
            for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(int(i), valori[i]);
            ::Esegui(q);
            if (!q.next()) throw ErroreRuntime(0, QStringLiteral("codice mancante ") + valori.join(u' '));
            // Two columns mean the article query, the one lookup in the map that selects two. Its
            // level groups are kept for the level rows that follow in the file.
            if (q.record().count() == 2) {
                m_gruppo1 = q.value(0).toString();
                m_gruppo2 = q.value(1).toString();
            }
        };
        if (lettera == u'T') {
            const TracciatoDdt::Record& t = TracciatoDdt::Testata();
            esiste(m_cerca["doc"], {campo(t, "FattDocumento")});
            esiste(m_cerca["conto"],
                   {campo(t, "GruppoCli"), campo(t, "MastroCli"), campo(t, "ContoCli"), campo(t, "Tipo")});
            esiste(m_cerca["iva"], {campo(t, "Iva")});
            esiste(m_cerca["moneta"], {campo(t, "Moneta")});
            esiste(m_cerca["pagamento"], {campo(t, "Pagamento")});
        } else if (lettera == u'S') {
            const TracciatoDdt::Record& s = TracciatoDdt::Spesa();
            esiste(m_cerca["spesa"], {campo(s, "Spesa")});
            esiste(m_cerca["iva"], {campo(s, "Iva")});
        } else if (lettera == u'D') {
            const TracciatoDdt::Record& d = TracciatoDdt::Dettaglio();
            // Cleared before the lookup, because a row without an article skips the query and
            // would otherwise pass on the groups of the row before.
            m_gruppo1.clear();
            m_gruppo2.clear();
            esiste(m_cerca["articolo"], {campo(d, "Articolo")});
            esiste(m_cerca["ricavo"], {campo(d, "GruppoVen"), campo(d, "MastroVen"), campo(d, "ContoVen")});
            esiste(m_cerca["iva"], {campo(d, "Iva")});
            esiste(m_cerca["um"], {campo(d, "UM")});
        } else {
            const TracciatoDdt::Record& l = TracciatoDdt::Livello();
            // Checks both levels with one count, using the groups left by the latest 'D' line, so
            // lines must be checked in file order. For TG/S and CO/ROSSO two rows match and the
            // count is 2; if one level is unknown it is 1 and the load stops.
            QSqlQuery& q = m_cerca["livello"];
            q.bindValue(0, m_gruppo1);
            q.bindValue(1, campo(l, "Livello1"));
            q.bindValue(2, m_gruppo2);
            q.bindValue(3, campo(l, "Livello2"));
            ::Esegui(q);
            if (!q.next() || q.value(0).toInt() < 2) throw ErroreRuntime(0, QStringLiteral("livello mancante"));
        }
    }

    // Binds the key values first and then the fields of the file, in the order Intestazione() gave
    // the columns. For an article row the four keys take positions 0 to 3 and the fields start at
    // 4. A line shorter than the record yields empty tokens, hence NULL, and every position is
    // bound again at each call, so nothing remains from the previous record.
    void Inserisci(QChar lettera, const QStringList& campi, const QVariantList& chiave)
    {
        Inserimento& ins = m_inserimenti[lettera];
        int posto = 0;
        for (const QVariant& v : chiave) ins.query.bindValue(posto++, v);
        for (qsizetype i = 0; i < ins.campi.size(); ++i)
            ins.query.bindValue(posto++, Valore(campi.value(ins.campi[i]), ins.tipi[i]));
        ::Esegui(ins.query);
    }

    // The DDT in hand: its rows moved from the staging into the live tables
    // under its lock's phases, the staging emptied, the lock deleted, committed.
    void Chiudi()
    {
        // Zero means no DDT is open. This happens at the first header of the file and at the end
        // of the check pass, which never assigns a number.
        if (m_numero == 0) return;
        // Prepared at the first DDT closed and reused for the following ones.
        if (m_chiusura.empty()) {
            // The lock table calls the number NumReg where the others say NumRif, but both
            // conditions take year and number in that order, so one loop can bind all the
            // statements.
            const QString chiave = QStringLiteral(" Where Anno = ? And NumRif = ?");
            const QString blocco = QStringLiteral(" Where Tipo = 'D' And Anno = ? And NumReg = ?");
            // The order is binding: the lock changes state before the live rows are deleted and
            // again before the new ones arrive, the staging is emptied only once copied, and the
            // lock goes last. Select * relies on each staging table having the columns of its live
            // table in the same order.
            for (const QString& sql :
                 {QStringLiteral("Update LockGest Set Stato = 'B'") + blocco,
                  QStringLiteral("Delete From DdtLiv") + chiave, QStringLiteral("Delete From DdtDett") + chiave,
                  QStringLiteral("Update LockGest Set Stato = '8'") + blocco,
                  QStringLiteral("Insert Into DdtDett Select * From DdtDettApp") + chiave,
                  QStringLiteral("Insert Into DdtLiv Select * From DdtLivApp") + chiave,
                  QStringLiteral("Delete From DdtLivApp") + chiave, QStringLiteral("Delete From DdtDettApp") + chiave,
                  QStringLiteral("Delete From LockGest") + blocco})
                m_chiusura.push_back(Prepara(sql));
        }
        for (QSqlQuery& q : m_chiusura) {
            q.bindValue(0, m_anno);
            q.bindValue(1, qlonglong(m_numero));
            ::Esegui(q);
        }
        // Ends the transaction that Passo() opened at this DDT's header; the number then returns
        // to zero, so a second call does nothing.
        m_db.CommitTrans(m_conn);
        m_numero = 0;
    }

    // Reads the file once, either checking codes or writing rows. The two passes share the reading
    // and splitting of lines, so both see the same fields.
    void Passo(const QString& file, bool controllo)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) throw ErroreRuntime(0, QStringLiteral("File non leggibile: ") + file);
        if (controllo) {
            // The lookups are filed under short names that Controlla() uses. All of them select a
            // constant or a count except the article's, whose two columns are the level groups.
            for (const auto& [nome, sql] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"doc", "Select 1 From FattDocumenti Where FattDocumento = ?"},
                     {"conto", "Select 1 From PianoConti Where Gruppo = ? And Mastro = ? And Conto = ? And Tipo = ?"},
                     {"iva", "Select 1 From TabIva Where Iva = ?"},
                     {"moneta", "Select 1 From Monete Where Moneta = ?"},
                     {"pagamento", "Select 1 From Pagamenti Where Pagamento = ?"},
                     {"spesa", "Select 1 From Spese Where Spesa = ?"},
                     {"articolo", "Select LivGruppo1, LivGruppo2 From Articoli Where Articolo = ?"},
                     {"ricavo", "Select 1 From PianoConti Where Gruppo = ? And Mastro = ? And Conto = ?"},
                     {"um", "Select 1 From ArtUnitaMisura Where ArtUM = ?"},
                     {"livello",
                      "Select Count(*) From LivComp Where (LivGruppo = ? And Livello = ?)"
                      " Or (LivGruppo = ? And Livello = ?)"}}) {
                m_cerca[QString::fromLatin1(nome)] = Prepara(QString::fromLatin1(sql));
            }
        }
        // The highest number of the year, from which the next DDT is numbered.
        QSqlQuery massimo = Prepara(QStringLiteral("Select Max(NumRif) From DdtTest Where Anno = ?"));
        // The lock row is written with state '0' and exists only within the DDT's transaction,
        // since Chiudi() deletes it before the commit.
        QSqlQuery blocco = Prepara(
            QStringLiteral("Insert Into LockGest (Tipo, Anno, NumReg, Stato, Gestione) Values ('D', ?, ?, '0', 'D')"));
        // Where each DDT comes from, looked for and recorded in its own
        // transaction, so that a file loaded again skips it.
        const QString origine = QStringLiteral(
            "AnnoFile = ? And NumRifFile = ? And NumDoc = ? And DataRif = ? And GruppoCli = ? And MastroCli = ? And "
            "ContoCli = ?");
        QSqlQuery caricato = Prepara(QStringLiteral("Select Anno, NumRif From DdtCaricati Where ") + origine);
        // The first seven placeholders follow the order of the origin condition, so one list of
        // values serves both the lookup and this insert; the last two take the year and number
        // assigned here.
        QSqlQuery registra = Prepara(
            QStringLiteral("Insert Into DdtCaricati (AnnoFile, NumRifFile, NumDoc, DataRif, GruppoCli, MastroCli, "
                           "ContoCli, Anno, NumRif) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const TracciatoDdt::Record& testata = TracciatoDdt::Testata();
        const auto campoTestata = [&](const QStringList& campi, const char* nome) {
            return campi.value(testata.colonne.indexOf(QLatin1String(nome))).trimmed();
        };
        long spese = 0, righe = 0;
        // The first line describes the columns and is not a record. The continue below still runs
        // the loop's step, so the flag is cleared for the second line.
        for (bool prima = true; !f.atEnd(); prima = false) {
            // readLine() keeps the line end, which would otherwise become part of the last field.
            QByteArray byte = f.readLine();
            if (byte.endsWith("\r\n")) byte.chop(2);
            const QString riga = Codifica1252::Decodifica(byte).value_or(QString());
            if (prima) {
                // Only the check pass builds the INSERT statements; the write pass finds them
                // ready and just skips the line.
                if (controllo) Intestazione(riga);
                continue;
            }
            // Taking the letter off the front makes the remaining positions match those of the
            // record's columns.
            QStringList campi = riga.split(u'\t');
            const QChar lettera = campi.takeFirst().trimmed().at(0).toUpper();
            if (controllo) {
                Controlla(lettera, campi);
                continue;
            }
            if (lettera == u'T') {
                // A header also marks the end of the DDT before it, which must be committed before
                // a new transaction begins.
                Chiudi();
                // The year is that of the date in the first field, not the Anno field, which
                // serves below only to identify the origin.
                m_anno = TokenDdt::Data(campi.value(0))->date().year();
                // Opened before the number is read, so that reading it and writing the header
                // belong to the same transaction.
                m_db.BeginTrans(m_conn);
                massimo.bindValue(0, m_anno);
                ::Esegui(massimo);
                // Max() over no rows still returns one row, holding NULL, which converts to 0: the
                // first DDT of a year gets number 1, and after 41 comes 42.
                m_numero = massimo.next() ? massimo.value(0).toLongLong() + 1 : 1;
                // The origin is made of the year and number the DDT has in the file, not the ones
                // assigned here, which would differ at each load.
                const QVariantList daDove{campoTestata(campi, "Anno").toInt(),
                                          campoTestata(campi, "NumRif").toLongLong(),
                                          campoTestata(campi, "NumDoc").toLongLong(),
                                          TokenDdt::Data(campoTestata(campi, "DataRif")).value_or(QDateTime()).date(),
                                          campoTestata(campi, "GruppoCli"),
                                          campoTestata(campi, "MastroCli"),
                                          campoTestata(campi, "ContoCli")};
                for (qsizetype i = 0; i < daDove.size(); ++i) caricato.bindValue(int(i), daDove[i]);
                ::Esegui(caricato);
                // A DDT already recorded stops the bare load with an error; on a fresh copy of the
                // masters none is expected.
                if (caricato.next()) throw ErroreRuntime(0, QStringLiteral("DDT già caricato"));
                Inserisci(u'T', campi, {m_anno, qlonglong(m_numero)});
                for (qsizetype i = 0; i < daDove.size(); ++i) registra.bindValue(int(i), daDove[i]);
                // Positions 7 and 8 follow the seven origin values, numbered 0 to 6.
                registra.bindValue(7, m_anno);
                registra.bindValue(8, qlonglong(m_numero));
                ::Esegui(registra);
                blocco.bindValue(0, m_anno);
                blocco.bindValue(1, qlonglong(m_numero));
                ::Esegui(blocco);
                // Expenses and rows are numbered from 1 within each DDT.
                spese = righe = 0;
            } else if (lettera == u'S') {
                Inserisci(u'S', campi, {m_anno, qlonglong(m_numero), qlonglong(++spese)});
            } else if (lettera == u'D') {
                // One counter gives both RigDet and RigLiv, so the level rows find their article
                // row by its number.
                ++righe;
                Inserisci(u'D', campi, {m_anno, qlonglong(m_numero), qlonglong(righe), qlonglong(righe)});
            } else {
                // The counter does not advance here: the level lines after the third article line
                // all carry RigLiv 3.
                Inserisci(u'L', campi, {m_anno, qlonglong(m_numero), qlonglong(righe)});
            }
        }
        // No header follows the last DDT, so it is closed here.
        Chiudi();
    }

    // Handle to the connection also used through m_db, so the statements run inside the
    // transactions that m_db opens and commits.
    QSqlDatabase m_sql;
    DbAzienda& m_db;
    QString m_conn;
    std::map<QChar, Inserimento> m_inserimenti;
    std::vector<QSqlQuery> m_chiusura;
    std::map<QString, QSqlQuery> m_cerca;
    // Level groups of the latest article looked up, read by the check of its level rows.
    QString m_gruppo1, m_gruppo2;
    int m_anno = 0;
    // Number of the DDT being written, or 0 when none is open.
    long m_numero = 0;
};

// One measure, in the child process: prints "ms=... kb=... ok=...".
int Misura(const QString& lavoro, const QString& modo, const QString& base, const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(base);
    MenuProva menu;
    menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    const AziendaInstallata azienda(db, conn);
    // The menu and the message service are local objects reached through globals, so both globals
    // are reset before the function returns normally.
    ggMenuClient = &menu;
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);
    const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
    AvanzamentoNullo avanzamento;
    QByteArray attesi;
    if (lavoro == QLatin1String("scarico") && modo == QLatin1String("sql")) {
        // The bytes to write are those of the export already measured: removing "_sql" turns
        // Ddt1_sql.Ddt into Ddt1.Ddt. They are read before the clock starts, so this reading does
        // not count against the plain SQL.
        QFile letto(QString(file).replace(QStringLiteral("_sql"), QString()));
        letto.open(QIODevice::ReadOnly);
        attesi = letto.readAll();
    }
    const PiccoMemoria picco;
    QElapsedTimer cronometro;
    cronometro.start();
    bool riuscito = true;
    if (lavoro == QLatin1String("scarico")) {
        if (modo == QLatin1String("sql")) {
            ScaricoSql(db, conn, file, attesi);
        } else {
            // The same closing date as the plain SQL, so both sides export the same DDTs.
            SelezioneScaricoDdt s;
            s.finoAl = QDate(kAnno, 12, 31);
            s.nomeFile = file;
            // The closing text ends with the DDTs written, all of them marked:
            // nothing left out, no mark missing.
            static const QRegularExpression tutti(
                QStringLiteral("\\nDDT scritti: (\\d+), segnati come trasferiti: \\1$"));
            // \1 demands that the two counts be equal: "DDT scritti: 20, segnati come trasferiti:
            // 20" passes, 20 and 19 does not. An empty result, with no closing text, fails as
            // well.
            const std::optional<QString> chiusura = ScaricoDdt(contesto, avanzamento).Esegui(s);
            riuscito = chiusura && tutti.match(*chiusura).hasMatch();
            // Goes to stderr because the parent expects stdout to begin with the measure; it
            // quotes this text in its own error.
            if (!riuscito) std::fprintf(stderr, "%s\n", qPrintable(chiusura.value_or(QStringLiteral("nessun DDT"))));
        }
    } else if (modo != QLatin1String("run")) {
        CaricoSql(db, conn).Esegui(file);
    } else {
        CaricamentoDdt run(contesto, avanzamento);
        run.stato = [] { return StatoCaricamento::LettoDaFile; };
        riuscito = run.Elabora(file);
    }
    const qint64 ms = cronometro.elapsed();
    // The parent parses this line. A failed run still exits with 0 and is told apart by ok=0.
    std::printf("ms=%lld kb=%ld ok=%d\n", static_cast<long long>(ms), picco.PiccoKb(), riuscito ? 1 : 0);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    db.ChiudiConnessione(conn);
    return 0;
}

// Result of one measure or of a series. Figlio() leaves peggioreMs at 0; Migliore() fills it from
// the whole series.
struct Esito {
    qint64 ms = 0;
    qint64 peggioreMs = 0;
    long kb = 0;
};

// One measure in a child process on a fresh copy of the company; then,
// before the copy goes, `contenuti` compares what it holds with the first
// copy of the measure, `cosa` naming it.
Esito Figlio(AziendaBench& azienda, const QString& lavoro, const QString& modo, const QString& file,
             ConfrontoCopie& contenuti, const QString& cosa)
{
    const QString nome = lavoro + u'_' + modo;
    const QString base = azienda.Copia(nome);
    QProcess p;
    // Starts this same program again with the arguments main() hands on to Misura(), in the order
    // it reads them; -1 then waits without a time limit.
    p.start(QCoreApplication::applicationFilePath(), {"--misura", lavoro, modo, base, file});
    p.waitForFinished(-1);
    // The copy is opened only after the child has exited with 0, so the comparison reads what it
    // committed.
    if (p.exitCode() == 0) {
        DbAzienda db;
        const QString conn = db.ApriConnessione(base);
        if (lavoro == QLatin1String("carico") && modo == QLatin1String("run")) {
            // Comes before the comparison, which must then see the altered quantity.
            GuastaImportoDiProva(db, conn, QStringLiteral("DdtDett"), QStringLiteral("Qta"),
                                 QStringLiteral("Qta IS NOT NULL"));
        }
        contenuti.Confronta(cosa, db, conn);
        db.ChiudiConnessione(conn);
    }
    // Released before the outcome is examined, so a failed measure does not leave its copy behind.
    azienda.Rilascia(nome);
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Exit code, first word and ok=1 must all be right; otherwise the error carries the output and
    // the messages of the child.
    if (p.exitCode() != 0 || !uscita.startsWith(QStringLiteral("ms=")) || !uscita.contains(QStringLiteral("ok=1"))) {
        throw ErroreRuntime(
            0,
            QStringLiteral("%1 %2: %3 %4").arg(lavoro, modo, uscita, QString::fromLocal8Bit(p.readAllStandardError())));
    }
    Esito e;
    // "ms=812 kb=40960 ok=1" splits at the blanks, then at the equals sign, giving 812 and 40960;
    // the ok part has already been checked.
    for (const QString& parte : uscita.trimmed().split(u' ')) {
        const QString chiave = parte.section(u'=', 0, 0);
        const QString valore = parte.section(u'=', 1);
        if (chiave == QLatin1String("ms")) e.ms = valore.toLongLong();
        if (chiave == QLatin1String("kb")) e.kb = valore.toLong();
    }
    return e;
}

// The best and the worst time of the runs of `corsa`, each on a fresh copy,
// with the highest peak memory.
Esito Migliore(const std::function<Esito()>& corsa)
{
    // The function measured returns only the time, so the peak memory is gathered on the side.
    // With times of 800, 760 and 910 ms the result holds 760 as best and 910 as worst.
    Esito migliore;
    const Estremi tempi = EstremiDi(GiriBench(), [&] {
        const Esito e = corsa();
        migliore.kb = std::max(migliore.kb, e.kb);
        return double(e.ms);
    });
    migliore.ms = qint64(tempi.migliore);
    migliore.peggioreMs = qint64(tempi.peggiore);
    return migliore;
}

bool Stampa(const char* lavoro, const Esito& run, const Esito& sql, int ddt)
{
    std::printf("  %-8s lavoro %7lld ms (%.1f MB)  sql %7lld ms (%.1f MB)  %s; i peggiori %lld e %lld ms\n", lavoro,
                static_cast<long long>(run.ms), run.kb / 1024.0, static_cast<long long>(sql.ms), sql.kb / 1024.0,
                qPrintable(TestoRapporto(run.ms / 1000.0, sql.ms / 1000.0, ddt)),
                static_cast<long long>(run.peggioreMs), static_cast<long long>(sql.peggioreMs));
    std::fflush(stdout);
    // True while the run takes at most twice the plain SQL: against 500 ms, 1000 passes and 1001
    // does not. The SQL time counts as at least 1 ms, so a reading of 0 does not make the limit
    // zero.
    return double(run.ms) <= 2.0 * double(std::max<qint64>(sql.ms, 1));
}

// Measures export and import on one engine and returns whether both stay within the limit. The
// source company holds the DDTs, the destination only the masters they name.
bool Confronta(AziendaBench& origine, AziendaBench& destinazione, int ddt)
{
    QElapsedTimer cronometro;
    cronometro.start();
    origine.CreaCon([&](DbAzienda& db, const QString& conn) { ScriviAziendaDdtBench(db, conn, kAnno, ddt); });
    destinazione.CreaCon([&](DbAzienda& db, const QString& conn) { ScriviAnagraficheDdtBench(db, conn); });
    std::printf("%s: azienda di %d DDT creata in %lld ms\n", qPrintable(origine.Motore()), ddt,
                static_cast<long long>(cronometro.elapsed()));
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_ddtexchange")));
    const QString file = cartella.filePath(QStringLiteral("Ddt1.Ddt"));
    // The name must be that of the first file plus "_sql", since Misura() derives one from the
    // other.
    const QString fileSql = cartella.filePath(QStringLiteral("Ddt1_sql.Ddt"));
    // Each export writes its file anew; each import reads a copy of the export's own.
    ConfrontoCopie scaricati(QStringLiteral("scarico del lavoro al primo giro"));
    ConfrontoCopie caricati(QStringLiteral("caricamento del lavoro al primo giro"));
    // The round counter lives outside the inner function, so that the label of each copy shows its
    // own round.
    const auto scarica = [&](const QString& modo, const QString& verso) {
        int giro = 0;
        return Migliore([&] {
            QFile::remove(verso);
            return Figlio(origine, QStringLiteral("scarico"), modo, verso, scaricati,
                          QStringLiteral("scarico, %1, giro %2").arg(modo).arg(++giro));
        });
    };
    // The run's export goes first: the plain SQL needs its file, and the copies that follow are
    // compared with its first one.
    const Esito scarico = scarica(QStringLiteral("run"), file);
    const Esito scaricoSql = scarica(QStringLiteral("sql"), fileSql);
    std::printf("  file di %lld byte\n", static_cast<long long>(QFileInfo(file).size()));
    bool entro = Stampa("scarico", scarico, scaricoSql, ddt);
    const auto carica = [&](const QString& modo, const QString& copia) {
        int giro = 0;
        return Migliore([&] {
            // QFile::copy() does not overwrite, so what a previous round may have left under this
            // name is removed first.
            QFile::remove(copia);
            QFile::copy(file, copia);
            return Figlio(destinazione, QStringLiteral("carico"), modo, copia, caricati,
                          QStringLiteral("carico, %1, giro %2").arg(modo).arg(++giro));
        });
    };
    const Esito carico = carica(QStringLiteral("run"), cartella.filePath(QStringLiteral("Ddt2.Ddt")));
    const Esito caricoSql = carica(QStringLiteral("sql"), cartella.filePath(QStringLiteral("Ddt3.Ddt")));
    // Stampa() stands on the left so that the import's line is printed even when the export was
    // over the limit.
    return Stampa("carico", carico, caricoSql, ddt) && entro;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    try {
        // A child process is recognised here, before the normal arguments are read, and does its
        // single measure.
        if (argomenti.value(0) == QLatin1String("--misura")) {
            return Misura(argomenti.value(1), argomenti.value(2), argomenti.value(3), argomenti.value(4));
        }
        std::vector<long> valori{20000};
        // A value returned here is an exit code that ends the program at once; without one, valori
        // holds the number of DDTs to use.
        if (const auto uscita = LeggiArgomentiBench(
                argc, argv, "Scarico e caricamento dei DDT su file contro l'SQL semplice dello stesso lavoro.", {"ddt"},
                valori, MotoriBench::SqliteEPostgres, kGiriBench,
                "aumenta di 1 la quantità di una riga che il caricamento ha scritto"))
            return *uscita;
        const int ddt = int(valori[0]);
        bool entro = true;
        if (SuSqliteBench()) entro = Confronta(*AziendaSqlite(), *AziendaSqlite(), ddt);
        const QString server = ServerBench();
        // Confronta() is called before the earlier verdict is looked at, so PostgreSQL is measured
        // even if SQLite exceeded the limit.
        if (!server.isEmpty()) entro = Confronta(*AziendaPostgres(server), *AziendaPostgres(server), ddt) && entro;
        // The limit of 2 decides only the text printed; the exit code comes from EsitoBench().
        std::printf(entro ? "Scarico e caricamento entro 2 volte l'SQL semplice\n"
                          : "Scarico o caricamento oltre 2 volte l'SQL semplice\n");
        return EsitoBench();
    } catch (const ErroreRuntime& e) {
        // In a child this text reaches the parent through stderr and the 1 marks the measure as
        // failed; in the parent it ends the whole bench.
        std::fprintf(stderr, "Errore %ld: %s\n", e.numero(), qPrintable(e.descrizione()));
        return 1;
    }
}
