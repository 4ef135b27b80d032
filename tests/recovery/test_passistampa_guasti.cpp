#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/primopulsanteregistrato.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/guastoallascrittura.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"
#include "tests/support/sumotore.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>

// The steps of the print-update and restore-from-print recovery stopped
// before each of their writing statements (GuastoAllaScrittura: the steps
// open no transaction of their own, so an error raised there leaves what a
// program killed after the statement or commit before it leaves), then run
// again: the job ends as the run that was not stopped ends it, asking the
// same question, and is gone from the list.

namespace {

constexpr int kAnno = 2024;

// A copy of the company opened as the program's company.
class Aperta {
public:
    Aperta(const QString& copia, MenuProva& menu) : m_menu(menu)
    {
        m_conn = m_db.ApriConnessione(copia);
        m_installata.emplace(m_db, m_conn);
    }
    ~Aperta()
    {
        m_installata.reset();
        m_db.ChiudiConnessione(m_conn);
    }
    Aperta(const Aperta&) = delete;
    Aperta& operator=(const Aperta&) = delete;

    ContestoAzienda Contesto() { return {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu}; }
    Istantanea Foto() { return FotografaTabelle(m_db, m_conn); }

private:
    MenuProva& m_menu;
    DbAzienda m_db;
    QString m_conn;
    std::optional<AziendaInstallata> m_installata;
};

// The company before the recovery, written on its connection.
struct Preparazione {
    const ContestoAzienda& contesto;

    void Esegui(const QString& sql) const { contesto.db->Execute(contesto.connessione, sql); }
    QString Valore(const QString& sql) const
    {
        const QList<QVariant> riga = contesto.db->LeggiRigaConValori(contesto.connessione, sql, {});
        return riga.isEmpty() ? QString() : riga.first().toString();
    }
    // A journal row of user DEMO; `padre` "F/2" or "D/3" names its parent.
    void Lock(const QString& tipo, long numero, const QString& stato, const QString& gestione,
              const QString& padre = QString()) const
    {
        const QStringList p = padre.split(u'/');
        Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, "
                              "PadreAnno, PadreNumReg) VALUES ('%1', %2, %3, 'DEMO', '%4', '%5', %6, %7, %8)")
                   .arg(tipo)
                   .arg(kAnno)
                   .arg(numero)
                   .arg(stato, gestione)
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(p[0]))
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : QString::number(kAnno))
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : p[1]));
    }
    // The movement of DDT `numero`.
    long MovimentoDdt(long numero) const
    {
        return Valore(QStringLiteral("SELECT NumMovim FROM DdtTest WHERE Anno = %1 AND NumRif = %2")
                          .arg(kAnno)
                          .arg(numero))
            .toLong();
    }
};

struct Caso {
    const char* nome;
    OpzioniStampa opzioni;
    bool lotti;  // "RicPartLotti" set
    std::function<void(const Preparazione&)> prepara;
    DialogoRipristino dialogo;
    const char* tipo;
    int numero;
    const char* domanda;  // the first question of every run; none for a step that may ask none
    int guastiSqlite;     // the statements stopped after: all with 0, else that many spread over the run
    int guastiPostgres;
};

class GuastiPassiStampa : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_menu.utente = QStringLiteral("DEMO");
        ggMenuClient = &m_menu;
        ImpostaServizioMessaggi(&m_messaggi);
    }
    void TearDown() override
    {
        ImpostaServizioMessaggi(nullptr);
        ggMenuClient = nullptr;
    }

    // The recovery of the case on the copy `copia`: its miEsitoPasso (-1 when
    // the job is not listed); `errore` receives the error that stopped it.
    int Recupera(const Caso& c, const QString& copia, Istantanea* foto = nullptr, QString* errore = nullptr)
    {
        Aperta aperta(copia, m_menu);
        int esito = -2;
        try {
            esito = EseguiRipristino(aperta.Contesto(), c.dialogo, QString::fromLatin1(c.tipo), kAnno, c.numero);
        } catch (const ErroreRuntime& e) {
            if (errore) *errore = e.descrizione();
        }
        if (foto) *foto = aperta.Foto();
        return esito;
    }

    void Verifica(const Caso& c)
    {
        SCOPED_TRACE(c.nome);
        m_menu.parametri.clear();
        if (c.lotti) m_menu.parametri.insert(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
        AziendaCopiabile azienda(GetParam(), [&](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraAziendaStampa(sql, db.DialettoConn(conn), c.opzioni);
            const AziendaInstallata installata(db, conn);
            const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &m_menu};
            c.prepara(Preparazione{contesto});
        });
        const Istantanea prima = AziendaCopiabile::Foto(azienda.Base());

        // The run that is not stopped, its writes counted.
        const QString intera = azienda.Copia(QStringLiteral("intera"));
        Istantanea attesa;
        int scritture = 0;
        m_messaggi.testi.clear();
        {
            GuastoAllaScrittura conta(0);
            ASSERT_EQ(Recupera(c, intera, &attesa), 0) << m_messaggi.testi.join(u'|').toStdString();
            scritture = conta.Scritture();
        }
        if (c.domanda) {
            ASSERT_EQ(m_messaggi.testi.value(0), QString::fromUtf8(c.domanda));
        }
        ASSERT_NE(TabelleCambiate(prima, attesa), QStringList());
        ASSERT_GT(scritture, 1);

        const int guasti = GetParam() == Motore::Sqlite ? c.guastiSqlite : c.guastiPostgres;
        for (const int k : ScrittureDaUccidere(scritture, guasti > 0 ? guasti : scritture)) {
            SCOPED_TRACE(QStringLiteral("fermato prima della scrittura %1 di %2").arg(k).arg(scritture).toStdString());
            const QString copia = azienda.Copia(QStringLiteral("guasta"));
            {
                GuastoAllaScrittura guasto(k);
                QString errore;
                Recupera(c, copia, nullptr, &errore);
                ASSERT_TRUE(guasto.Scattato()) << errore.toStdString();
            }
            m_messaggi.testi.clear();
            Istantanea dopo;
            EXPECT_EQ(Recupera(c, copia, &dopo), 0) << m_messaggi.testi.join(u'|').toStdString();
            if (c.domanda) {
                EXPECT_EQ(m_messaggi.testi.value(0), QString::fromUtf8(c.domanda));
            }
            EXPECT_EQ(TabelleCambiate(attesa, dopo), QStringList()) << m_messaggi.testi.join(u'|').toStdString();
            EXPECT_EQ(Recupera(c, copia), -1);
        }
    }

    MenuProva m_menu;
    PrimoPulsanteRegistrato m_messaggi;
};

// The print of summary invoice 2 (three DDTs, three linked movements locked
// at "0") stopped right after its phase "C": the recovery undoes it, deleting
// the movement locks and then the invoice's, and never reads a lock it
// deleted as a movement done.
TEST_P(GuastiPassiStampa, AnnulloDellaStampaDiUnaRiepilogativaFermaAC)
{
    Verifica({"stampa riepilogativa ferma a C",
              {.ddt = 3},
              false,
              [](const Preparazione& p) {
                  p.Lock("F", 2, "C", "F");
                  for (const long movimento : {1, 2, 3}) p.Lock("M", movimento, "0", "F", "F/2");
              },
              DialogoRipristino::Fatture,
              "F",
              2,
              "Annullo l'aggiornamento della Fattura",
              0,
              0});
}

// The same print undone from "C" on an invoice with its own movement: once
// the movement's lock is gone, the undo is taken up at "5" without it.
TEST_P(GuastiPassiStampa, AnnulloDellaStampaDiUnaFatturaColSuoMovimentoFermaAC)
{
    Verifica({"stampa fattura ferma a C",
              {},
              false,
              [](const Preparazione& p) {
                  p.Esegui("INSERT INTO MovMagTes (Anno, NumReg, MagCausale) VALUES (2024, 50, 'SCA')");
                  p.Esegui("UPDATE FatTest SET AnnoMovim = 2024, NumMovim = 50 WHERE Anno = 2024 AND NumRif = 1");
                  p.Lock("F", 1, "C", "F");
                  p.Lock("M", 50, "0", "F", "F/1");
              },
              DialogoRipristino::Fatture,
              "F",
              1,
              "Annullo l'aggiornamento della Fattura",
              0,
              0});
}

// The restore from print of the printed summary invoice 2 stopped at "C"
// with its three movement locks at "0": the recovery cancels it, one lock
// after the other, and never completes the restore on the movements whose
// locks are left.
TEST_P(GuastiPassiStampa, AnnulloDelRipristinoDiUnaRiepilogativaFermoAC)
{
    Verifica({"ripristino riepilogativa fermo a C",
              {.ddt = 3},
              false,
              [](const Preparazione& p) {
                  StampaFattura(p.contesto, kAnno, 2);
                  p.Lock("F", 2, "C", "2");
                  for (const long movimento : {1, 2, 3}) p.Lock("M", movimento, "0", "2", "F/2");
              },
              DialogoRipristino::Fatture,
              "F",
              2,
              "Annullo il ripristino dalla stampa della fattura",
              0,
              0});
}

// The restore of printed DDT 3 found at "0" with its movement started and
// its lot rows exported: once the lots are withdrawn or the movement is
// undone, a run taken up again finishes the restore, not a cancel.
TEST_P(GuastiPassiStampa, RipristinoDiUnDdtFermoA0ColMovimentoIniziato)
{
    Verifica({"ripristino ddt fermo a 0 col movimento iniziato",
              {},
              true,
              [](const Preparazione& p) {
                  StampaDdt(p.contesto, kAnno, 3);
                  const QString righe = SqlDialetto::NomeSql(p.contesto.dialetto, QStringLiteral("0_RigheDdt"));
                  for (const char* partita : {"P1", "P2"})
                      p.Esegui(
                          QStringLiteral("INSERT INTO %1 (NUM_DDT, DATA, Partita, Lotto, Annullato) VALUES "
                                         "('B3', '2024-03-10', '%2', 'L', %3)")
                              .arg(righe, QLatin1String(partita), SqlDialetto::Booleano(p.contesto.dialetto, false)));
                  p.Lock("D", 3, "0", "1");
                  p.Lock("M", p.MovimentoDdt(3), "1", "1", "D/3");
              },
              DialogoRipristino::Ddt,
              "D",
              3,
              "Completo il ripristino dalla stampa del Ddt",
              0,
              8});
}

// The restore of printed DDT 3 with a return movement (two movement locks)
// stopped at "1": taken up after one movement is undone, or after its header
// is reset, the DDT stays printed with its return movement cleared, as the
// run that was not stopped leaves it.
TEST_P(GuastiPassiStampa, RipristinoDiUnDdtColRientroFermoA1)
{
    Verifica({"ripristino ddt col rientro fermo a 1",
              {},
              false,
              [](const Preparazione& p) {
                  StampaDdt(p.contesto, kAnno, 3);
                  p.Esegui("INSERT INTO MovMagTes (Anno, NumReg, MagCausale) VALUES (2024, 50, 'SCA')");
                  p.Esegui(
                      "UPDATE DdtTest SET AnnoMovimRientro = 2024, NumMovimRientro = 50 WHERE Anno = 2024 AND "
                      "NumRif = 3");
                  p.Lock("D", 3, "1", "1");
                  p.Lock("M", p.MovimentoDdt(3), "0", "1", "D/3");
                  p.Lock("M", 50, "0", "1", "D/3");
              },
              DialogoRipristino::Ddt,
              "D",
              3,
              "Completo il ripristino dalla stampa del Ddt",
              0,
              8});
}

// The restore of printed summary invoice 2 found at "0" with its first
// movement started: once a movement has its values back and its lock is
// gone, a run taken up again gives the others theirs, not a cancel.
TEST_P(GuastiPassiStampa, RipristinoDiUnaRiepilogativaFermoA0ColPrimoMovimentoIniziato)
{
    Verifica({"ripristino riepilogativa fermo a 0 col primo movimento iniziato",
              {.ddt = 3, .righe = 1},
              false,
              [](const Preparazione& p) {
                  StampaFattura(p.contesto, kAnno, 2);
                  p.Lock("F", 2, "0", "2");
                  p.Lock("M", 1, "1", "2", "F/2");
                  p.Lock("M", 2, "0", "2", "F/2");
                  p.Lock("M", 3, "0", "2", "F/2");
              },
              DialogoRipristino::Fatture,
              "F",
              2,
              nullptr,
              0,
              8});
}

ISTANZIA_SU_MOTORE(GuastiPassiStampa);

}  // namespace
