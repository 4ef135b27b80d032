/*
 * Builds a demo company, makes it the program's current one, runs posting, un-posting and recovery
 * inside the test process, and queries the books they leave. An interruption is an exception
 * thrown by the phase observer and caught around the run, so what was committed up to that phase
 * stays in the database. The runs depend on process-wide globals (OsservatoreFasi, ggMenuClient,
 * giDecImportiDitta), so objects whose lives overlap must be destroyed in reverse order. Modo
 * changes the parameters that the runs receive and PrincipaliErrate reads, so it has to come
 * before both.
 */
#include "tests/recovery/contab/aziendaripresacontab.h"

#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "schema/schema.h"
#include "tools/demogen/generatore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// What stops a run for good in the middle, as a kill would: nothing of the
// run's own handling sees it.
struct Uccisione {};

// Stops the run once the `fattura`-th invoice locked (journal Tipo "F") has
// committed `fase`; nothing without a phase.
class Arresto {
public:
    Arresto(const QString& fase, int fattura)
    {
        if (fase.isEmpty()) return;
        // The counter lives in the lambda, hence mutable, and phase "0" marks a newly locked
        // invoice. With fase "2" and fattura 2, the first invoice's "2" finds the count at 1 and
        // passes; the second's "0" raises it to 2 and its "2" throws. Counting before the test
        // lets fase "0" itself stop at the right invoice.
        OsservatoreFasi = [fase, fattura, bloccate = 0](const QString& tipo, int, long,
                                                        const QString& scritta) mutable {
            if (tipo != u"F") return;
            if (scritta == u"0") ++bloccate;
            if (scritta == fase && bloccate >= fattura) throw Uccisione{};
        };
    }
    // Clears the observer instead of restoring an earlier one, so an observer set by a caller does
    // not outlast a run, even one without a phase.
    ~Arresto() { OsservatoreFasi = nullptr; }
    Arresto(const Arresto&) = delete;
    Arresto& operator=(const Arresto&) = delete;
};

}  // namespace

void AziendaRipresaContab::Genera(DbAzienda& db, const QString& conn)
{
    QSqlDatabase sql = db.Database(conn);
    const Dialetto dialetto = db.DialettoConn(conn);
    ApplicaSchemaMenu(sql, dialetto);
    OpzioniDemo opzioni;
    opzioni.azienda = sql.databaseName();
    opzioni.documenti = 60;
    opzioni.anni = 1;
    opzioni.anno = kAnno;
    GeneraAziendaDemo(sql, dialetto, opzioni);
    GeneraMenuDemo(sql, dialetto, opzioni);
    db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
    // Invoices paid by bank transfer are collected when posted: the
    // collection is a second registration of the invoice.
    db.Execute(conn, QStringLiteral("UPDATE PagTipi SET RegIncAut = 'S' WHERE PagTipo = 'BB'"));
}

AziendaRipresaContab::AziendaRipresaContab(Motore motore) : m_prova(motore)
{
    QSqlDatabase sql = m_prova.Db().Database(m_prova.Conn());
    const Dialetto dialetto = m_prova.Db().DialettoConn(m_prova.Conn());
    ApplicaSchemaAzienda(sql, dialetto);
    Genera(m_prova.Db(), m_prova.Conn());
    // On Postgres the menu's tables sit in a schema of their own and need its name in front;
    // elsewhere the plain name is enough.
    const QString parametri = dialetto == Dialetto::Postgres
                                  ? QLatin1String(SchemaDbMenu) + QStringLiteral(".ParametriMenu")
                                  : QStringLiteral("ParametriMenu");
    // Key and value travel as one string because Colonna returns a single column. COALESCE
    // matters: joining a null value would make the whole string null and lose the key.
    for (const QVariant& riga :
         Colonna(QStringLiteral("SELECT Chiave || '=' || COALESCE(Valore, '') FROM ") + parametri)) {
        const QString coppia = riga.toString();
        // Splits at the first equals sign, so a value may contain others: "Fat.ContFatt=A" has it
        // at 12, giving the key from left(12) and "A" from mid(13).
        const qsizetype uguale = coppia.indexOf(u'=');
        m_menu.parametri.insert(coppia.left(uguale), coppia.mid(uguale + 1));
    }
    m_menu.utente = QStringLiteral("prova");
    m_installata.emplace(m_prova);
    m_menuPrima = ggMenuClient;
    ggMenuClient = &m_menu;
    giDecImportiDitta = 2;
}

AziendaRipresaContab::~AziendaRipresaContab()
{
    // The globals are detached while the members still exist: ggMenuClient must not keep pointing
    // at m_menu, and the installed company goes before the database it was built on.
    OsservatoreFasi = nullptr;
    ggMenuClient = m_menuPrima;
    m_installata.reset();
}

void AziendaRipresaContab::Esegui(const QString& sql)
{
    QSqlQuery q(m_prova.Db().Database(m_prova.Conn()));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
}

QVariant AziendaRipresaContab::Valore(const QString& sql)
{
    // Without rows this is an invalid QVariant, which reads as 0 or as an empty string. A failed
    // statement gives the same value but also fails the test in Colonna.
    return Colonna(sql).value(0);
}

QList<QVariant> AziendaRipresaContab::Colonna(const QString& sql)
{
    QSqlQuery q(m_prova.Db().Database(m_prova.Conn()));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    QList<QVariant> valori;
    while (q.next()) valori << q.value(0);
    return valori;
}

void AziendaRipresaContab::Modo(const QString& contFatt, const QString& creaScad)
{
    // keys() returns a separate list, so removing inside the loop is allowed. Every spelling is
    // removed whatever its case, or the insert below could leave two entries for one parameter.
    for (const QString& chiave : m_menu.parametri.keys())
        if (chiave.compare(u"Fat.ContFatt", Qt::CaseInsensitive) == 0
            || chiave.compare(u"Fat.FattCreaScad", Qt::CaseInsensitive) == 0)
            m_menu.parametri.remove(chiave);
    m_menu.parametri.insert(QStringLiteral("Fat.ContFatt"), contFatt);
    m_menu.parametri.insert(QStringLiteral("Fat.FattCreaScad"), creaScad);
}

bool AziendaRipresaContab::Contabilizza(const QString& fase, int fattura)
{
    // Declared outside the try, so the observer stays in place for the whole run and is cleared on
    // either return.
    const Arresto arresto(fase, fattura);
    scContabFat run(Contesto());
    run.otFinoAData = QDate(kAnno, 12, 31);
    AvanzamentoNullo avanzamento;
    try {
        run.LanciaContab(avanzamento);
    } catch (const Uccisione&) {
        return true;
    }
    return false;
}

bool AziendaRipresaContab::Decontabilizza(long numRif, const QString& fase)
{
    // The range below holds a single invoice, so the first lock is the one to stop at.
    const Arresto arresto(fase, 1);
    AvanzamentoNullo avanzamento;
    scDeContabFat run(avanzamento, Contesto());
    run.oiAnno = kAnno;
    run.olNumRifDa = run.olNumRifA = numRif;
    try {
        run.LanciaDeContab();
    } catch (const Uccisione&) {
        return true;
    }
    return false;
}

int AziendaRipresaContab::Recupera(const QString& gestione, const QString& fase, int anno, long numReg)
{
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Contabilita, Contesto(), avanzamento, gestRs);
    RigaGiornale riga;
    // Job "A" is journaled under Tipo "T", the others under "F". The row is built from the
    // arguments and not read from LockGest, so the caller decides which phase is resumed.
    riga.padre.tipo = StessoCodice(gestione, QStringLiteral("A")) ? QStringLiteral("T") : QStringLiteral("F");
    riga.padre.gestione = gestione;
    riga.padre.stato = fase;
    riga.padre.anno = anno;
    riga.padre.numReg = numReg;
    PreparaCorsa(stato, riga);
    EseguiPassoContab(stato);
    return stato.miEsitoPasso;
}

int AziendaRipresaContab::Sbilanciate()
{
    int sbilanciate = 0;
    // Debits count as positive and credits as negative: 122 D against 100 and 22 A gives 0, while
    // a missing 22 leaves 22 and counts as one. The small tolerance absorbs floating-point
    // rounding.
    for (const char* tabella : {"MovPnDettFatt", "MovPnDett"})
        sbilanciate += Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT Anno, NumReg FROM %1 GROUP BY Anno, NumReg "
                                             "HAVING ABS(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE -Importo "
                                             "END)) > 0.00001) x")
                                  .arg(QLatin1String(tabella)))
                           .toInt();
    return sbilanciate;
}

int AziendaRipresaContab::PrincipaliErrate()
{
    const QString contFatt = m_menu.LeggiPar(QStringLiteral("Fat.ContFatt"), QString()).toString();
    // Mode "N" writes none; the invoices the demo posted earlier keep theirs.
    const QString attese =
        contFatt.compare(u"N", Qt::CaseInsensitive) == 0 ? QStringLiteral("> 1") : QStringLiteral("<> 1");
    // The counts of transit and ledger are added, so an invoice with a main row in both gives 2
    // and is wrong in every mode; with none it gives 0, which only mode "N" accepts. A non-null
    // IvaPerCassa is what marks a row as main here.
    return Valore(QStringLiteral("SELECT COUNT(*) FROM FatTest f WHERE f.Anno = %1 AND f.Stato = 'C' AND "
                                 "(SELECT COUNT(*) FROM MovPnTesFatt t WHERE t.AnnoFat = f.Anno AND t.NumRifFat = "
                                 "f.NumRif AND t.IvaPerCassa IS NOT NULL) + (SELECT COUNT(*) FROM MovPnTes t WHERE "
                                 "t.AnnoFat = f.Anno AND t.NumRifFat = f.NumRif AND t.IvaPerCassa IS NOT NULL) %2")
                      .arg(kAnno)
                      .arg(attese))
        .toInt();
}

QList<long> AziendaRipresaContab::DaContabilizzare()
{
    QList<long> numeri;
    // Posting moves invoices out of state 'S', so a test that needs the full list must take it
    // before the run.
    for (const QVariant& n : Colonna(QStringLiteral("SELECT NumRif FROM FatTest WHERE Anno = %1 AND Stato = 'S' "
                                                    "ORDER BY DataDoc, PreDoc, NumDoc")
                                         .arg(kAnno)))
        numeri << n.toLongLong();
    return numeri;
}

QString AziendaRipresaContab::Fase(long numRif, const QString& gestione)
{
    // MAX yields a row even when nothing matches, and COALESCE turns its null into the empty
    // string. If several rows match, the highest phase as text wins.
    return Valore(QStringLiteral("SELECT COALESCE(MAX(Stato), '') FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND "
                                 "NumReg = %2 AND Gestione = '%3'")
                      .arg(kAnno)
                      .arg(numRif)
                      .arg(gestione))
        .toString();
}
