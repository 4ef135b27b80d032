// Times the data layer against plain Qt SQL on a SQLite company table:
// reading every row by column name through a forward-only recordset, as a
// batch run walks its selection, changing some of them through
// Edit/SetValue/Update and adding as many through AddNew/Update, both on an
// updatable recordset read forward only as the batch runs open it, beside
// the same work done with QSqlQuery (a forward-only read, an UPDATE by key
// and an INSERT prepared once, bound). Prints the peak memory of each timed
// part on each side (the table's setup left out) and of the whole process:
// none of them grows with the rows read, changed or added. The change
// through a scrollable updatable recordset, as a dialog opens it, is timed
// too for comparison: it holds the rows it has read, so it grows with them.
// Both tables must end with the same rows, and the sums read through the
// data layer must be those read through QSqlQuery: the first row and column
// that differ, or the sum, are printed and end the bench with 1;
// "--guasto-di-prova" adds a cent to an amount the data layer changed, which
// the comparison must find.
//
//   bench_dati [rows=100000] [changed and added=10000] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/currency.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <malloc.h>
#include <sys/resource.h>

namespace {

struct Somme {
    Currency importi;
    qint64 numeri = 0;
    qint64 caratteri = 0;
    qint64 date = 0;

    bool operator==(const Somme& o) const
    {
        return importi == o.importi && numeri == o.numeri && caratteri == o.caratteri && date == o.date;
    }
};

// Empty when the sums read through the data layer are those read through QSqlQuery; otherwise the first that differs.
QString DifferenzaSomme(const Somme& recDat, const Somme& qt)
{
    const auto riga = [](const char* somma, const QString& a, const QString& b) {
        return QStringLiteral("somma %1 letta dal livello dati %2 invece di %3").arg(QLatin1String(somma), a, b);
    };
    if (recDat.importi != qt.importi) return riga("degli importi", recDat.importi.toString(), qt.importi.toString());
    if (recDat.numeri != qt.numeri)
        return riga("dei numeri", QString::number(recDat.numeri), QString::number(qt.numeri));
    if (recDat.caratteri != qt.caratteri)
        return riga("dei caratteri", QString::number(recDat.caratteri), QString::number(qt.caratteri));
    if (recDat.date != qt.date) return riga("delle date", QString::number(recDat.date), QString::number(qt.date));
    return {};
}

void Crea(const QString& file, int righe)
{
    QFile(file).open(QIODevice::WriteOnly);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "CREATE TABLE MovPnDett (Anno SMALLINT NOT NULL, NumReg INTEGER NOT NULL, RigReg INTEGER NOT NULL,"
        " Gruppo VARCHAR(2) COLLATE NOCASE, Mastro VARCHAR(2) COLLATE NOCASE, Conto VARCHAR(10) COLLATE NOCASE,"
        " Descrizione VARCHAR(40) COLLATE NOCASE, DareAvere VARCHAR(1) COLLATE NOCASE, Importo NUMERIC(19,4),"
        " DataReg DATE, Cambio DOUBLE PRECISION, Stato VARCHAR(1) COLLATE NOCASE,"
        " PRIMARY KEY (Anno, NumReg, RigReg))"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO MovPnDett VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"));
    for (int i = 0; i < righe; ++i) {
        q.bindValue(0, 2024);
        q.bindValue(1, i / 4 + 1);
        q.bindValue(2, i % 4 + 1);
        q.bindValue(3, QStringLiteral("%1").arg(i % 7 + 10));
        q.bindValue(4, QStringLiteral("%1").arg(i % 13 + 10));
        q.bindValue(5, QStringLiteral("C%1").arg(i % 997, 6, 10, QChar(u'0')));
        q.bindValue(6, QStringLiteral("Registrazione numero %1").arg(i));
        q.bindValue(7, i % 2 ? QStringLiteral("D") : QStringLiteral("A"));
        q.bindValue(8, QStringLiteral("%1.%2").arg(i % 100000).arg(i % 10000, 4, 10, QChar(u'0')));
        q.bindValue(9, QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate));
        q.bindValue(10, 1.0 + (i % 10) / 100.0);
        q.exec();
    }
    db.commit();
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("crea"));
}

Somme LeggiConRecDat(DbAzienda& db, const QString& conn)
{
    Somme s;
    RecDat rec;
    const QString rs = rec.Open(db, conn, QString(), QStringLiteral("Select * From MovPnDett"), false, RsSoloAvanti);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        s.numeri +=
            rec.Value(rs, QStringLiteral("NumReg")).toLongLong() + rec.Value(rs, QStringLiteral("RigReg")).toLongLong();
        s.caratteri += rec.Value(rs, QStringLiteral("MovPnDett.Conto")).toString().size()
                       + rec.Value(rs, QStringLiteral("Descrizione")).toString().size()
                       + rec.Value(rs, QStringLiteral("DareAvere")).toString().size();
        s.importi += Currency::fromVariant(rec.Value(rs, QStringLiteral("Importo")));
        if (rec.Value(rs, QStringLiteral("DataReg")).toDate().isValid()) ++s.date;
    }
    rec.Close(rs);
    return s;
}

Somme LeggiConQt(const QSqlDatabase& db)
{
    Somme s;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("Select * From MovPnDett"));
    const QSqlRecord r = q.record();
    const int numReg = r.indexOf(QStringLiteral("NumReg")), rigReg = r.indexOf(QStringLiteral("RigReg")),
              conto = r.indexOf(QStringLiteral("Conto")), descrizione = r.indexOf(QStringLiteral("Descrizione")),
              dareAvere = r.indexOf(QStringLiteral("DareAvere")), importo = r.indexOf(QStringLiteral("Importo")),
              dataReg = r.indexOf(QStringLiteral("DataReg"));
    while (q.next()) {
        s.numeri += q.value(numReg).toLongLong() + q.value(rigReg).toLongLong();
        s.caratteri += q.value(conto).toString().size() + q.value(descrizione).toString().size()
                       + q.value(dareAvere).toString().size();
        s.importi += Currency::fromVariant(q.value(importo));
        if (q.value(dataReg).toDate().isValid()) ++s.date;
    }
    return s;
}

void AggiornaConRecDat(DbAzienda& db, const QString& conn, int quante, int tipo)
{
    RecDat rec;
    const QString rs =
        rec.Open(db, conn, QString(),
                 QStringLiteral("Select * From MovPnDett Where NumReg <= %1").arg((quante + 3) / 4), false, tipo);
    db.BeginTrans(conn);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        rec.Edit(rs);
        rec.SetValue(rs, QStringLiteral("Stato"), QStringLiteral("S"));
        rec.SetValue(rs, QStringLiteral("Importo"),
                     Currency::fromVariant(rec.Value(rs, QStringLiteral("Importo"))).toDouble() * 2);
        rec.Update(rs);
    }
    db.CommitTrans(conn);
}

void AggiornaConQt(QSqlDatabase db, int quante)
{
    QSqlQuery righe(db);
    righe.setForwardOnly(true);
    righe.exec(QStringLiteral("Select * From MovPnDett Where NumReg <= %1").arg((quante + 3) / 4));
    const QSqlRecord r = righe.record();
    const int anno = r.indexOf(QStringLiteral("Anno")), numReg = r.indexOf(QStringLiteral("NumReg")),
              rigReg = r.indexOf(QStringLiteral("RigReg")), importo = r.indexOf(QStringLiteral("Importo"));
    db.transaction();
    QSqlQuery aggiorna(db);
    aggiorna.prepare(
        QStringLiteral("UPDATE MovPnDett SET Stato = ?, Importo = ? WHERE Anno = ? AND NumReg = ? AND RigReg = ?"));
    while (righe.next()) {
        aggiorna.bindValue(0, QStringLiteral("S"));
        aggiorna.bindValue(1,
                           Currency::fromDouble(Currency::fromVariant(righe.value(importo)).toDouble() * 2).toString());
        aggiorna.bindValue(2, righe.value(anno));
        aggiorna.bindValue(3, righe.value(numReg));
        aggiorna.bindValue(4, righe.value(rigReg));
        aggiorna.exec();
    }
    righe.finish();
    db.commit();
}

// The rows added by the insert part: another year, taken away again after each run.
constexpr int AnnoAggiunte = 2025;

QString DescrizioneAggiunta(int i)
{
    return QStringLiteral("Registrazione aggiunta n° %1 dell'anno").arg(i);
}

void AggiungiConRecDat(DbAzienda& db, const QString& conn, int quante)
{
    RecDat rec;
    const QString rs = rec.Open(db, conn, QString(), QStringLiteral("Select * From MovPnDett Where 1 = 2"), false,
                                RsAggiornabileAvanti);
    db.BeginTrans(conn);
    for (int i = 0; i < quante; ++i) {
        rec.AddNew(rs);
        rec.SetValue(rs, QStringLiteral("Anno"), AnnoAggiunte);
        rec.SetValue(rs, QStringLiteral("NumReg"), i / 4 + 1);
        rec.SetValue(rs, QStringLiteral("RigReg"), i % 4 + 1);
        rec.SetValue(rs, QStringLiteral("Conto"), QStringLiteral("C%1").arg(i % 997, 6, 10, QChar(u'0')));
        rec.SetValue(rs, QStringLiteral("Descrizione"), DescrizioneAggiunta(i));
        rec.SetValue(rs, QStringLiteral("DareAvere"), i % 2 ? QStringLiteral("D") : QStringLiteral("A"));
        rec.SetValue(rs, QStringLiteral("Importo"), Currency::fromDouble(i * 1.25).toDouble());
        rec.SetValue(rs, QStringLiteral("DataReg"), QDate(2025, 1, 1).addDays(i % 365));
        rec.SetValue(rs, QStringLiteral("Stato"), QStringLiteral("N"));
        rec.Update(rs);
    }
    db.CommitTrans(conn);
}

void AggiungiConQt(QSqlDatabase db, int quante)
{
    db.transaction();
    QSqlQuery aggiungi(db);
    aggiungi.prepare(
        QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, Conto, Descrizione, DareAvere, Importo, DataReg,"
                       " Stato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < quante; ++i) {
        aggiungi.bindValue(0, AnnoAggiunte);
        aggiungi.bindValue(1, i / 4 + 1);
        aggiungi.bindValue(2, i % 4 + 1);
        aggiungi.bindValue(3, QStringLiteral("C%1").arg(i % 997, 6, 10, QChar(u'0')));
        aggiungi.bindValue(4, DescrizioneAggiunta(i));
        aggiungi.bindValue(5, i % 2 ? QStringLiteral("D") : QStringLiteral("A"));
        aggiungi.bindValue(6, Currency::fromDouble(i * 1.25).toString());
        aggiungi.bindValue(7, QDate(2025, 1, 1).addDays(i % 365).toString(Qt::ISODate));
        aggiungi.bindValue(8, QStringLiteral("N"));
        aggiungi.exec();
    }
    db.commit();
}

// The columns compared row by row, the key first.
const char* const kColonne[] = {"Anno",        "NumReg",    "RigReg",  "Gruppo",  "Mastro", "Conto",
                                "Descrizione", "DareAvere", "Importo", "DataReg", "Cambio", "Stato"};
constexpr int kColonneChiave = 3;

// A column's value as compared: amounts as currency, so that how a side stored the number does not count.
QString Valore(const QSqlQuery& q, int colonna)
{
    if (qstrcmp(kColonne[colonna], "Importo") == 0 && !q.isNull(colonna))
        return Currency::fromVariant(q.value(colonna)).toString();
    return q.isNull(colonna) ? QStringLiteral("NULL") : q.value(colonna).toString();
}

QString Chiave(const QSqlQuery& q)
{
    return QStringLiteral("%1/%2/%3").arg(Valore(q, 0), Valore(q, 1), Valore(q, 2));
}

// Empty when both tables hold the same rows; otherwise the first row and column that differ.
QString DifferenzaRighe(const QSqlDatabase& recDat, const QSqlDatabase& qt)
{
    QStringList colonne;
    for (const char* c : kColonne) colonne << QLatin1String(c);
    const QString sql =
        QStringLiteral("SELECT %1 FROM MovPnDett ORDER BY Anno, NumReg, RigReg").arg(colonne.join(u','));
    QSqlQuery a(recDat);
    QSqlQuery b(qt);
    a.setForwardOnly(true);
    b.setForwardOnly(true);
    if (!a.exec(sql) || !b.exec(sql)) {
        return QStringLiteral("lettura delle tabelle non riuscita: %1")
            .arg(a.lastError().isValid() ? a.lastError().text() : b.lastError().text());
    }
    for (;;) {
        const bool altraA = a.next();
        const bool altraB = b.next();
        if (!altraA && !altraB) return {};
        if (altraA != altraB) {
            return QStringLiteral("riga %1 solo nella tabella %2")
                .arg(Chiave(altraA ? a : b), altraA ? "del livello dati" : "di QSqlQuery");
        }
        for (int c = 0; c < int(std::size(kColonne)); ++c) {
            const QString va = Valore(a, c);
            const QString vb = Valore(b, c);
            if (va == vb) continue;
            if (c < kColonneChiave)
                return QStringLiteral("riga %1 del livello dati al posto della riga %2").arg(Chiave(a), Chiave(b));
            return QStringLiteral("riga %1, %2 %3 dal livello dati invece di %4")
                .arg(Chiave(a), QLatin1String(kColonne[c]), va, vb);
        }
    }
}

// Empty when both sides end with the same rows and read the same sums; otherwise what differs.
QString Differenza(DbAzienda& db, const QString& conn, const QSqlDatabase& qt)
{
    const QString righe = DifferenzaRighe(db.Database(conn), qt);
    return righe.isEmpty() ? DifferenzaSomme(LeggiConRecDat(db, conn), LeggiConQt(qt)) : righe;
}

void TogliAggiunte(QSqlDatabase db)
{
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM MovPnDett WHERE Anno = %1").arg(AnnoAggiunte));
}

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The CPU time of this thread: the machine's other work does not count.
class Cronometro {
public:
    void start() { m_inizio = Adesso(); }
    double secondi() const { return Adesso() - m_inizio; }

private:
    static double Adesso()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    double m_inizio = 0;
};

void Riga(const char* lavoro, const Estremi& recDat, const Estremi& qt, double obiettivo)
{
    const double rapporto = recDat.migliore / qt.migliore;
    std::printf(
        "%-22s RecDat %7.3f s   Qt SQL %7.3f s   rapporto %.2f (obiettivo %.1f: %s); i peggiori %.3f e %.3f s\n",
        lavoro, recDat.migliore, qt.migliore, rapporto, obiettivo,
        rapporto <= obiettivo ? "rispettato" : "NON rispettato", recDat.peggiore, qt.peggiore);
}

// The highest peak of one timed part over the runs, and what the part added
// over what the process held when it started: the heap freed by the part
// before is given back first, so that each part starts from what is live.
class PiccoParte {
public:
    template <typename Lavoro>
    void Misura(Lavoro lavoro)
    {
        malloc_trim(0);
        const PiccoMemoria picco;
        lavoro();
        m_piccoKb = std::max(m_piccoKb, picco.PiccoKb());
        m_crescitaKb = std::max(m_crescitaKb, picco.CrescitaKb());
    }
    double PiccoMb() const { return m_piccoKb / 1024.0; }
    double CrescitaMb() const { return m_crescitaKb / 1024.0; }

private:
    long m_piccoKb = 0;
    long m_crescitaKb = 0;
};

void RigaMemoria(const char* lavoro, const PiccoParte& recDat, const PiccoParte& qt)
{
    std::printf("%-22s RecDat picco %5.1f MB (+%5.1f MB)   Qt SQL picco %5.1f MB (+%5.1f MB)\n", lavoro,
                recDat.PiccoMb(), recDat.CrescitaMb(), qt.PiccoMb(), qt.CrescitaMb());
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{100000, 10000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv,
            "Lettura, aggiornamento e aggiunta di righe di una tabella con il livello dati contro QSqlQuery.",
            {"righe", "righe aggiornate (e aggiunte)"}, argomenti, MotoriBench::Sqlite, 0,
            "aggiunge un centesimo a un importo cambiato dal livello dati"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int righe = static_cast<int>(argomenti[0]);
    const int cambiate = static_cast<int>(argomenti[1]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_dati")));
    const QString fileRecDat = cartella.filePath(QStringLiteral("recdat.db"));
    const QString fileQt = cartella.filePath(QStringLiteral("qt.db"));
    std::printf(
        "Tabella di %d righe, %d aggiornate e %d aggiunte (tempo di CPU, il migliore e il peggiore di 7 giri)\n", righe,
        cambiate, cambiate);
    Crea(fileRecDat, righe);
    Crea(fileQt, righe);

    DbAzienda db;
    const QString conn = db.ApriConnessione(fileRecDat);
    QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt"));
    qt.setDatabaseName(fileQt);
    qt.open();

    // Each measure is the best CPU time of several runs, taken in turns, so
    // that the file cache and the machine's noise weigh the same on both sides.
    constexpr int Giri = 7;
    Estremi letturaRecDat, letturaQt, aggiornaRecDat, aggiornaQt, aggiungiRecDat, aggiungiQt, scorrevoleRecDat,
        scorrevoleQt;
    // The process's peak so far: each part's measure below starts the kernel's peak again.
    long piccoProcessoKb = PiccoMemoriaKb();
    PiccoParte memLetturaRecDat, memLetturaQt, memAggiornaRecDat, memAggiornaQt, memAggiungiRecDat, memAggiungiQt,
        memScorrevoleRecDat, memScorrevoleQt;
    Cronometro t;
    // One part's run: its peak memory and its time.
    const auto misura = [&](PiccoParte& memoria, Estremi& tempi, const auto& lavoro) {
        memoria.Misura([&] {
            t.start();
            lavoro();
            tempi.Conta(t.secondi());
        });
    };
    QString differenza;
    for (int giro = 0; giro < Giri; ++giro) {
        misura(memLetturaRecDat, letturaRecDat, [&] { LeggiConRecDat(db, conn); });
        misura(memLetturaQt, letturaQt, [&] { LeggiConQt(qt); });
        misura(memAggiornaRecDat, aggiornaRecDat, [&] { AggiornaConRecDat(db, conn, cambiate, RsAggiornabileAvanti); });
        misura(memAggiornaQt, aggiornaQt, [&] { AggiornaConQt(qt, cambiate); });
        misura(memAggiungiRecDat, aggiungiRecDat, [&] { AggiungiConRecDat(db, conn, cambiate); });
        misura(memAggiungiQt, aggiungiQt, [&] { AggiungiConQt(qt, cambiate); });
        // The rows added on both sides are the same once, before they are taken away for the next run.
        if (giro == 0) differenza = Differenza(db, conn, qt);
        TogliAggiunte(db.Database(conn));
        TogliAggiunte(qt);
        misura(memScorrevoleRecDat, scorrevoleRecDat, [&] { AggiornaConRecDat(db, conn, cambiate, RsAggiornabile); });
        misura(memScorrevoleQt, scorrevoleQt, [&] { AggiornaConQt(qt, cambiate); });
    }

    Riga("lettura per nome", letturaRecDat, letturaQt, 1.3);
    Riga("Edit/SetValue/Update", aggiornaRecDat, aggiornaQt, 2.0);
    Riga("AddNew/Update", aggiungiRecDat, aggiungiQt, 2.0);
    Riga("Edit/Update scorrevole", scorrevoleRecDat, scorrevoleQt, 2.0);
    RigaMemoria("lettura per nome", memLetturaRecDat, memLetturaQt);
    RigaMemoria("Edit/SetValue/Update", memAggiornaRecDat, memAggiornaQt);
    RigaMemoria("AddNew/Update", memAggiungiRecDat, memAggiungiQt);
    RigaMemoria("Edit/Update scorrevole", memScorrevoleRecDat, memScorrevoleQt);
    std::printf("(lo scorrevole, per i dialoghi, tiene le righe lette: cresce con le righe aggiornate)\n");
    // A cent more on an amount the data layer doubled, for the test of the comparison.
    if (GuastoDiProvaBench()
        && db.Execute(conn, QStringLiteral("UPDATE MovPnDett SET Importo = Importo + 0.01 WHERE Anno = 2024 AND "
                                           "NumReg = 1 AND RigReg = 2"))
               != 1) {
        std::fprintf(stderr, "Guasto di prova non riuscito: la riga 2024/1/2 non c'è\n");
        return 1;
    }
    if (differenza.isEmpty()) differenza = Differenza(db, conn, qt);
    for (const PiccoParte* parte : {&memLetturaRecDat, &memLetturaQt, &memAggiornaRecDat, &memAggiornaQt,
                                    &memAggiungiRecDat, &memAggiungiQt, &memScorrevoleRecDat, &memScorrevoleQt})
        piccoProcessoKb = std::max(piccoProcessoKb, long(parte->PiccoMb() * 1024));
    piccoProcessoKb = std::max(piccoProcessoKb, PiccoMemoriaKb());
    std::printf("Picco di memoria del processo (con la creazione delle tabelle): %ld MB\n", piccoProcessoKb / 1024);
    if (!differenza.isEmpty()) std::printf("Tabelle diverse: %s\n", qPrintable(differenza));
    std::printf("Risultati uguali: %s\n", differenza.isEmpty() ? "sì" : "NO");
    return differenza.isEmpty() ? 0 : 1;
}
