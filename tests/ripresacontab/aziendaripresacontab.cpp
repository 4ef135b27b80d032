/*
 * Builds the demo company for the ledger recovery tests and drives the posting, un-posting and
 * recovery jobs on it. SetUp creates the schemas, generates the data, copies the menu parameters
 * into m_menu and points the globals at it; TearDown undoes the globals. A run can be cut short at
 * a chosen journal phase by an Arresto, whose observer throws Uccisione through the job up to the
 * calling method. The remaining methods query the database for what the jobs left behind.
 */
#include "tests/ripresacontab/aziendaripresacontab.h"

#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/eseguipassocontab.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tools/demogen/generatore.h"

#include <QSqlError>
#include <QSqlQuery>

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
        // The counter lives inside the lambda, so it starts from 0 with each Arresto. Phase "0"
        // marks a newly locked invoice and is counted before the test: with fase "0" and fattura
        // 2, the first lock brings the count to 1 and passes, the second brings it to 2 and
        // throws.
        OsservatoreFasi = [fase, fattura, bloccate = 0](const QString& tipo, int, long, const QString& scritta) mutable {
            if (tipo != u"F") return;
            if (scritta == u"0") ++bloccate;
            if (scritta == fase && bloccate >= fattura) throw Uccisione{};
        };
    }
    // The observer is global: left in place, it would stop a later run too.
    ~Arresto() { OsservatoreFasi = nullptr; }
    // A copy would clear the global observer when destroyed, while the first object still relied
    // on it.
    Arresto(const Arresto&) = delete;
    Arresto& operator=(const Arresto&) = delete;
};

}  // namespace

void SuRipresaContab::SetUp()
{
    SuMotore::SetUp();
    if (IsSkipped()) return;
    QSqlDatabase sql = Db().Database(Conn());
    ApplicaSchemaAzienda(sql, DialettoDb());
    ApplicaSchemaMenu(sql, DialettoDb());
    OpzioniDemo opzioni;
    opzioni.azienda = Prova().NomeDb();
    opzioni.documenti = 60;
    opzioni.anni = 1;
    opzioni.anno = kAnno;
    GeneraAziendaDemo(sql, DialettoDb(), opzioni);
    GeneraMenuDemo(sql, DialettoDb(), opzioni);
    Esegui(QStringLiteral("DELETE FROM LockGest"));
    // On PostgreSQL the menu tables live in their own schema, so the name must be qualified.
    const QString parametri = DialettoDb() == Dialetto::Postgres ? QStringLiteral("menu.ParametriMenu")
                                                                 : QStringLiteral("ParametriMenu");
    QSqlQuery q(sql);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Chiave, Valore FROM ") + parametri));
    while (q.next()) m_menu.parametri.insert(q.value(0).toString(), q.value(1));
    m_menu.utente = QStringLiteral("prova");
    m_azienda.emplace(Prova());
    // The global points into this fixture, so TearDown has to clear it before the object goes
    // away.
    ggMenuClient = &m_menu;
    giDecImportiDitta = 2;
}

void SuRipresaContab::TearDown()
{
    OsservatoreFasi = nullptr;
    ggMenuClient = nullptr;
    giDecImportiDitta = 0;
    // Released before the base class takes down the environment it was built from.
    m_azienda.reset();
    SuMotore::TearDown();
}

void SuRipresaContab::Esegui(const QString& sql)
{
    QSqlQuery q(Db().Database(Conn()));
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
}

QVariant SuRipresaContab::Valore(const QString& sql)
{
    QSqlQuery q(Db().Database(Conn()));
    // A failed statement and an empty result both fail the test and return an invalid variant,
    // which toInt reads as 0. A NULL in a row that was found is returned without a failure.
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

void SuRipresaContab::Modo(const QString& contFatt, const QString& creaScad)
{
    // Keys are compared without case, since a generated key in another casing would otherwise stay
    // beside the one inserted below. keys() returns a copy, so removing inside the loop is
    // allowed.
    for (const QString& chiave : m_menu.parametri.keys())
        if (chiave.compare(u"Fat.ContFatt", Qt::CaseInsensitive) == 0
            || chiave.compare(u"Fat.FattCreaScad", Qt::CaseInsensitive) == 0)
            m_menu.parametri.remove(chiave);
    m_menu.parametri.insert(QStringLiteral("Fat.ContFatt"), contFatt);
    m_menu.parametri.insert(QStringLiteral("Fat.FattCreaScad"), creaScad);
}

bool SuRipresaContab::Contabilizza(const QString& fase, int fattura)
{
    const Arresto arresto(fase, fattura);
    scContabFat run(Prova().Contesto(&m_menu));
    run.otFinoAData = QDate(kAnno, 12, 31);
    AvanzamentoNullo avanzamento;
    try {
        run.LanciaContab(&avanzamento);
    } catch (const Uccisione&) {
        return true;
    }
    return false;
}

bool SuRipresaContab::Decontabilizza(long numRif, const QString& fase)
{
    // The range below holds a single invoice, so the first one locked is the one to stop at.
    const Arresto arresto(fase, 1);
    AvanzamentoNullo avanzamento;
    scDeContabFat run(avanzamento, Prova().Contesto(&m_menu));
    run.oiAnno = kAnno;
    run.olNumRifDa = run.olNumRifA = numRif;
    try {
        run.LanciaDeContab();
    } catch (const Uccisione&) {
        return true;
    }
    return false;
}

StatoPassoContab SuRipresaContab::Recupera(const QString& gestione, const QString& fase, int anno, long numReg)
{
    StatoPassoContab stato;
    stato.msGestione = gestione;
    stato.msStatoDoc = fase;
    stato.miAnnoDoc = static_cast<int16_t>(anno);
    stato.mlNumDoc = static_cast<int32_t>(numReg);
    AvanzamentoNullo avanzamento;
    PassiContab passi(Prova().Contesto(&m_menu), avanzamento, stato);
    EseguiPassoContab(passi, stato);
    return stato;
}

int SuRipresaContab::Sbilanciate()
{
    int sbilanciate = 0;
    // Debits count as plus and credits as minus: D 122 against A 100 and A 22 gives 0, while A 100
    // and A 21 leaves 1 and is counted. The small tolerance absorbs floating-point residue.
    for (const char* tabella : {"MovPnDettFatt", "MovPnDett"})
        sbilanciate += Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT Anno, NumReg FROM %1 GROUP BY Anno, NumReg "
                                             "HAVING ABS(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE -Importo "
                                             "END)) > 0.00001) x")
                                  .arg(QLatin1String(tabella)))
                           .toInt();
    return sbilanciate;
}

int SuRipresaContab::PrincipaliErrate()
{
    const QString contFatt = m_menu.LeggiPar(QStringLiteral("Fat.ContFatt"), QString()).toString();
    // Mode "N" expects no main registration; any other value, a missing one included, expects one.
    const int attese = contFatt.compare(u"N", Qt::CaseInsensitive) == 0 ? 0 : 1;
    // Transit and ledger are added together, so an invoice with a main registration in both gives
    // 2 and is wrong as well.
    return Valore(QStringLiteral("SELECT COUNT(*) FROM FatTest f WHERE f.Anno = %1 AND f.Stato = 'C' AND "
                                 "(SELECT COUNT(*) FROM MovPnTesFatt t WHERE t.AnnoFat = f.Anno AND t.NumRifFat = "
                                 "f.NumRif AND t.IvaPerCassa IS NOT NULL) + (SELECT COUNT(*) FROM MovPnTes t WHERE "
                                 "t.AnnoFat = f.Anno AND t.NumRifFat = f.NumRif AND t.IvaPerCassa IS NOT NULL) <> %2")
                      .arg(kAnno)
                      .arg(attese))
        .toInt();
}

QList<long> SuRipresaContab::DaContabilizzare()
{
    QSqlQuery q(Db().Database(Conn()));
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a void function. If the
    // query fails, the loop finds no row and the list comes back empty.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT NumRif FROM FatTest WHERE Anno = %1 AND Stato = 'S' ORDER BY DataDoc, "
                                      "PreDoc, NumDoc")
                           .arg(kAnno)));
    QList<long> numeri;
    while (q.next()) numeri << q.value(0).toLongLong();
    return numeri;
}
