#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/disaggmovimenti.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "tests/stock/aziendamag.h"

#include <functional>

namespace {

const QDate Marzo(2024, 3, 15);

class AggMovMag : public SuMagazzino {};

// A purchase of two rows with expenses 16 shared by value: the rows go live
// in state "0", staging is emptied, the lock stays at "3" for the caller,
// and each article's summaries move by exactly its row.
TEST_P(AggMovMag, AggiornamentoSpostaLeRigheEMuoveIProgressivi)
{
    Testata(1, "CAR", Marzo, {{"ImportoSpese", 16.0}});
    RigaApp(1, 1, "ART1", 10, 5);
    RigaApp(1, 2, "ART2", 30, 2);
    Inserisci("MovMagMatrApp", {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"Matricola", "M1"}, {"TipOpe", "C"}});
    Inserisci("MovMagRintracciaApp", {{"Anno", 2024},
                                      {"NumReg", 1},
                                      {"RigLiv", 1},
                                      {"Articolo", "ART1"},
                                      {"GruppoCliFor", "08"},
                                      {"MastroCliFor", "01"},
                                      {"ContoCliFor", "000002"},
                                      {"Lotto", "L1"},
                                      {"NrProgLotto", 1},
                                      {"Qta", 10.0},
                                      {"TipOpe", "C"}});
    QString lock = Blocca(1);

    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);

    // The level rows' run, then the detail rows': each starts its progress with its number of rows.
    EXPECT_EQ(m_finestre.totali.mid(0, 2), (QList<long>{0, 2}));
    EXPECT_EQ(StatoLock(1), "3");
    EXPECT_EQ(Righe("SELECT RigReg, Articolo, FlagStato FROM MovMagDett WHERE NumReg = 1 ORDER BY RigReg"),
              (QList<QStringList>{{"1", "ART1", "0"}, {"2", "ART2", "0"}}));
    for (const char* tabella : {"MovMagDettApp", "MovMagLivApp", "MovMagMatrApp", "MovMagRintracciaApp"})
        EXPECT_EQ(Conta(tabella), 0) << tabella;
    EXPECT_EQ(Conta("MovMagMatr"), 1);
    EXPECT_EQ(Conta("MovMagRintraccia"), 1);
    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, ValCarico, QtaScarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "10", "50", "0"}, {"ART2", "30", "60", "0"}}));
    // 50 / 110 × 16 / 10 = 0.7272... per unit of ART1; 60 / 110 × 16 / 30 = 0.29 per unit of ART2.
    EXPECT_EQ(
        Righe("SELECT Articolo, CostoUltimo, MedioPonderale, CostoPiu, QtaAcquisti, ValAcquisti, QtaMedioC, ValMedioC "
              "FROM ArticoliCosti ORDER BY Articolo"),
        (QList<QStringList>{{"ART1", "5.73", "5", "5", "10", "50", "10", "50"},
                            {"ART2", "2.29", "2", "2", "30", "60", "30", "60"}}));
    EXPECT_EQ(
        Righe(
            "SELECT Articolo, GruppoFor, ContoFor, CostoUltimo, UltUM, DataUltAcq FROM ArticoliFor ORDER BY Articolo"),
        (QList<QStringList>{{"ART1", "08", "000002", "5.73", "PZ", "2024-03-15"},
                            {"ART2", "08", "000002", "2.29", "PZ", "2024-03-15"}}));
    EXPECT_EQ(Riga("SELECT GruppoForAb, MastroForAb, ContoForAb FROM Articoli WHERE Articolo = 'ART1'"),
              (QStringList{"08", "01", "000002"}));
    SbloccaDocumento(lock, true);
}

// Posting then reversing a movement gives the summaries back exactly, and
// the reversal deletes the live rows.
TEST_P(AggMovMag, StornoAnnullaLAggiornamento)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    ASSERT_EQ(Posta(2, "SCA", Marzo.addDays(1), "ART1", 3, 9), 0);
    EXPECT_EQ(Riga("SELECT QtaCarico, QtaScarico, ValScaUC, ValVenduto FROM ArticoliProg JOIN ArticoliCosti "
                   "ON ArticoliCosti.Articolo = ArticoliProg.Articolo"),
              (QStringList{"10", "3", "12", "27"}));
    EXPECT_EQ(Riga("SELECT ValScarico FROM MovMagDett WHERE NumReg = 2"), QStringList{"4"});

    RecDat recDat;
    QString righe, testata;
    int modoErr = 0;
    EXPECT_EQ(DisaggMovimenti(Contesto(), m_finestre, 2024, 2, recDat, righe, "D", true, testata, true, "2", modoErr),
              0);

    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2"), 0);
    EXPECT_EQ(Riga("SELECT QtaCarico, QtaScarico, ValScaUC, ValScarico FROM ArticoliProg"),
              (QStringList{"10", "0", "0", "0"}));
    EXPECT_EQ(Riga("SELECT QtaVenduto, ValVenduto FROM ArticoliCosti"), (QStringList{"0", "0"}));
}

// A movement of more rows than a run reads at a time, its row numbers not
// consecutive and one of them failing: every other row is posted, the failed
// one stays staged, and the reversal then deletes every live row and gives the
// summaries back.
TEST_P(AggMovMag, MovimentoDiMolteRighePostatoEStornatoPerIntero)
{
    constexpr int kRighe = 503;
    // A commit per row: on SQLite without waiting for the disk.
    if (DialettoDb() == Dialetto::Sqlite) Esegui("PRAGMA synchronous = OFF");
    Testata(1, "CAR", Marzo);
    Db().BeginTrans(Conn());
    for (int r = 1; r <= kRighe; ++r)
        RigaApp(1, r * 2,
                r == 502 ? QStringLiteral("FANTASMA") : (r % 2 ? QStringLiteral("ART1") : QStringLiteral("ART2")), 1,
                2);
    Db().CommitTrans(Conn());
    QString lock = Blocca(1);
    EXPECT_NE(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    // More rows than a page: the run counted them all (the row without an article is not among them).
    EXPECT_EQ(m_finestre.totali, (QList<long>{0, kRighe - 1}));
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 1"), kRighe - 1);
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDettApp"), (QList<QStringList>{{"1004"}}));
    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, ValCarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "252", "504"}, {"ART2", "250", "500"}}));
    SbloccaDocumento(lock, true);

    RecDat recDat;
    QString righe, testata;
    int modoErr = 0;
    EXPECT_EQ(DisaggMovimenti(Contesto(), m_finestre, 2024, 1, recDat, righe, "D", true, testata, true, "2", modoErr),
              0);
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 1"), 0);
    EXPECT_EQ(m_finestre.totali.last(), kRighe - 1);
    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, ValCarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "0", "0"}, {"ART2", "0", "0"}}));
}

// A movement longer than the page a run reads at a time: 1,001 level rows
// under two detail rows (499 and 502 levels, so that the second row's levels
// run across a page and are more than a page) are all reversed and
// deleted, each once.
TEST_P(AggMovMag, UnMovimentoLungoSiLeggeAPagineSenzaPerdereRighe)
{
    // Each row commits on its own: on SQLite, without waiting for the disk.
    if (Prova().MotoreDb() == Motore::Sqlite) Esegui("PRAGMA synchronous = OFF");
    Testata(1, "CAR", Marzo);
    const int livelli[] = {499, 502};
    Db().BeginTrans(Conn());
    for (int riga = 1; riga <= 2; ++riga) {
        RigaApp(1, riga, "TG", livelli[riga - 1], 1);
        for (int l = 1; l <= livelli[riga - 1]; ++l)
            LivelloApp(1, riga, "S", QStringLiteral("R%1C%2").arg(riga).arg(l, 4, 10, QLatin1Char('0')), 1, 1);
    }
    for (const char* tabella : {"MovMagDett", "MovMagLiv"}) {
        Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM %1App").arg(QLatin1String(tabella)));
        Esegui(QStringLiteral("DELETE FROM %1App").arg(QLatin1String(tabella)));
    }
    Db().CommitTrans(Conn());
    RecDat recDat;
    QString testata, righe;
    int modoErr = 0;

    EXPECT_EQ(DisaggMovimenti(Contesto(), m_finestre, 2024, 1, recDat, righe, "L", true, testata, true, "2", modoErr),
              0);
    EXPECT_EQ(Conta("MovMagLiv"), 0);
    // One step for each row, after the run's start.
    EXPECT_EQ(m_finestre.testi.count(QStringLiteral("Disaggiornamento movimenti in corso: Righe dei livelli")), 1002);
    EXPECT_EQ(m_finestre.totali, QList<long>{1001});
    recDat.Close(testata);
}

// The movement's sign rules on the warehouse progressives, one posting per case.
TEST_P(AggMovMag, SegniDiCarichiScarichiETrasferimenti)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    const struct {
        const char* causale;
        const char* destinazione;
        const char* atteso;  // warehouse:QtaCarico/QtaScarico/ValScaUC ...
    } casi[] = {
        {"RES", "01", "01:8/0/0"},             // a return to the supplier lowers the loads
        {"SCA", "01", "01:8/2/8"},             // a sale unloads, valued at the weighted average 4
        {"TRA", "02", "01:8/4/16 02:2/0/-8"},  // a transfer: unload valued at the last cost, a load there
        {"CNT", "01", "01:8/4/16 02:2/0/-8"},  // a counter-only causal changes no quantity
    };
    long numero = 2;
    for (const auto& caso : casi) {
        ASSERT_EQ(Posta(numero++, caso.causale, Marzo.addDays(1), "ART1", 2, 4, {{"MagazzinoDest", caso.destinazione}}),
                  0)
            << caso.causale;
        QStringList stato;
        for (const QStringList& r :
             Righe("SELECT Magazzino, QtaCarico, QtaScarico, ValScaUC FROM ArticoliProg ORDER BY Magazzino"))
            stato << r[0] + ":" + r[1] + "/" + r[2] + "/" + r[3];
        EXPECT_EQ(stato.join(' '), caso.atteso) << caso.causale;
    }
    EXPECT_EQ(Numero("SELECT ProgrQta2 FROM ArticoliProg WHERE Magazzino = '01'"), -2);
    EXPECT_EQ(Riga("SELECT ValScarico FROM MovMagDett WHERE NumReg = 4"), QStringList{"4"});
}

// Last and highest cost from three loads, in and out of date order.
TEST_P(AggMovMag, CostoUltimoECostoPiuAlto)
{
    const struct {
        double costi[3];
        const char* ultimo;
        const char* piu;
    } casi[] = {{{10, 8, 12}, "12", "12"}, {{12, 8, 10}, "10", "12"}};
    int anno = 0;
    for (const auto& caso : casi) {
        Esegui("DELETE FROM ArticoliCosti");
        for (int i = 0; i < 3; ++i) {
            const long numero = 10 * (anno + 1) + i;
            ASSERT_EQ(Posta(numero, "CAR", Marzo.addDays(i), "ART1", 1, caso.costi[i]), 0);
        }
        EXPECT_EQ(Riga("SELECT CostoUltimo, CostoPiu, DataCostoUltimo FROM ArticoliCosti"),
                  (QStringList{caso.ultimo, caso.piu, "2024-03-17"}));
        ++anno;
    }
    // A load dated before the last cost leaves it alone.
    ASSERT_EQ(Posta(99, "CAR", Marzo.addDays(-5), "ART1", 1, 50), 0);
    EXPECT_EQ(Riga("SELECT CostoUltimo, CostoPiu FROM ArticoliCosti"), (QStringList{"10", "50"}));
}

// A row whose effect fails is rolled back and left in staging; the other
// rows are posted; the serials and lots stay staged and the lock at "3".
// Mended, a new call with the removal skipped finishes the movement.
TEST_P(AggMovMag, RigaFallitaRestaInAppoggioERiprende)
{
    Esegui("UPDATE MagCausali SET QualeProgrQta = 9 WHERE MagCausale = 'CNT'");
    Testata(1, "CNT", Marzo);
    RigaApp(1, 1, "ART1", 2, 4);
    RigaApp(1, 2, "NOMAG", 1, 1);
    Inserisci("MovMagMatrApp", {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"Matricola", "M1"}, {"TipOpe", "S"}});
    QString lock = Blocca(1);

    EXPECT_NE(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);

    ASSERT_EQ(m_finestre.errori.size(), 1);
    const DatiErrAggMov& errore = m_finestre.errori.first();
    EXPECT_EQ(errore.titolo, "Errore durante l'Aggiornamento");
    EXPECT_TRUE(errore.testo.startsWith("Errore (")) << errore.testo.toStdString();
    EXPECT_EQ(errore.valori[0], "1");
    EXPECT_EQ(errore.valori[1], "15/03/2024");
    EXPECT_EQ(errore.valori[2], "CNT");
    EXPECT_EQ(errore.valori[8], "ART1");
    EXPECT_EQ(errore.valori[9], "2");
    EXPECT_EQ(StatoLock(1), "3");
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDettApp"), QList<QStringList>{{"1"}});
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDett"), QList<QStringList>{{"2"}});
    EXPECT_EQ(Conta("MovMagMatrApp"), 1);
    EXPECT_EQ(Conta("ArticoliProg"), 0);

    Esegui("UPDATE MagCausali SET QualeProgrQta = 2 WHERE MagCausale = 'CNT'");
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, true), 0);
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDett ORDER BY RigReg"), (QList<QStringList>{{"1"}, {"2"}}));
    EXPECT_EQ(Conta("MovMagMatr"), 1);
    EXPECT_EQ(Conta("MovMagMatrApp"), 0);
    EXPECT_EQ(Numero("SELECT ProgrQta2 FROM ArticoliProg"), -2);
    SbloccaDocumento(lock, true);
}

// A staged row whose article is missing cannot be posted: the re-posting
// says which row is left and does not move the serials and lots.
TEST_P(AggMovMag, RigaSenzaArticoloSegnalata)
{
    Testata(1, "CAR", Marzo);
    RigaApp(1, 1, "ART1", 1, 1);
    RigaApp(1, 2, "FANTASMA", 1, 1);
    Inserisci("MovMagMatrApp", {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"Matricola", "M1"}, {"TipOpe", "C"}});
    QString lock = Blocca(1);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 1);
    EXPECT_TRUE(m_msg->Ultimo().testo.contains("riga 2 articolo FANTASMA")) << m_msg->Ultimo().testo.toStdString();
    EXPECT_EQ(Conta("MovMagMatrApp"), 1);
    EXPECT_EQ(Conta("MovMagMatr"), 0);
    EXPECT_EQ(StatoLock(1), "3");
    SbloccaDocumento(lock, true);
}

// Re-posting over live rows: "2" reverses their effect first, "B" deletes them as they are.
TEST_P(AggMovMag, RiaggiornamentoSostituisceLeRigheVive)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    RigaApp(1, 1, "ART1", 6, 4);
    QString lock = Blocca(1);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, true, lock, false), 0);
    EXPECT_EQ(Riga("SELECT QtaCarico, ValCarico FROM ArticoliProg"), (QStringList{"6", "24"}));
    EXPECT_EQ(Riga("SELECT Qta FROM MovMagDett"), QStringList{"6"});

    RigaApp(1, 1, "ART1", 1, 4);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    EXPECT_EQ(Riga("SELECT QtaCarico FROM ArticoliProg"), QStringList{"7"});
    EXPECT_EQ(Riga("SELECT Qta FROM MovMagDett"), QStringList{"1"});
    SbloccaDocumento(lock, true);
}

// One load whose rows read different records: a row with a price reads and
// writes the supplier's record, a row without one does not, and the same
// article twice sees its own summary as the first row left it.
TEST_P(AggMovMag, RigheDiUnMovimentoConLettureDiverse)
{
    Testata(1, "CAR", Marzo);
    RigaApp(1, 1, "ART1", 10, 5);
    RigaApp(1, 2, "ART2", 4, 0);
    RigaApp(1, 3, "ART1", 10, 7);
    QString lock = Blocca(1);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    SbloccaDocumento(lock, true);

    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, ValCarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "20", "120"}, {"ART2", "4", "0"}}));
    EXPECT_EQ(Righe("SELECT Articolo, CostoUltimo, MedioPonderale, QtaAcquisti, ValAcquisti FROM ArticoliCosti "
                    "ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "7", "6", "20", "120"}, {"ART2", "0", "0", "4", "0"}}));
    EXPECT_EQ(Righe("SELECT Articolo, CostoUltimo FROM ArticoliFor ORDER BY Articolo"),
              (QList<QStringList>{{"ART1", "7"}}));
}

// Values that are not exact in binary, a later date and a reversal to
// nothing: the summary keeps the values rounded as the program rounds them,
// moves its date forward, and comes back to a plain zero, never a negative one.
TEST_P(AggMovMag, ProgressiviArrotondatiEZeroSenzaSegno)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 1.1), 0);
    Esegui("UPDATE ArticoliProg SET DataUltScarico = '2024-03-01'");
    ASSERT_EQ(Posta(2, "SCA", Marzo.addDays(1), "ART1", 3, 1.1), 0);
    EXPECT_EQ(Riga("SELECT QtaScarico, ValScarico, ValScaUC, DataUltScarico FROM ArticoliProg"),
              (QStringList{"3", "3.3", "3.3", "2024-03-16"}));

    RecDat recDat;
    QString righe, testata;
    int modoErr = 0;
    EXPECT_EQ(DisaggMovimenti(Contesto(), m_finestre, 2024, 2, recDat, righe, "D", true, testata, true, "2", modoErr),
              0);
    EXPECT_EQ(Riga("SELECT QtaScarico, ValScarico, ValScaUC, DataUltScarico FROM ArticoliProg"),
              (QStringList{"0", "0", "0", "2024-03-16"}));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM ArticoliProg WHERE CAST(QtaScarico AS VARCHAR(30)) LIKE '-%' OR "
                     "CAST(ValScarico AS VARCHAR(30)) LIKE '-%' OR CAST(ValScaUC AS VARCHAR(30)) LIKE '-%'"),
              0);
}

TEST_P(AggMovMag, CancMovAppRifiutaLeTabelleVive)
{
    RigaApp(1, 1, "ART1", 1, 1);
    LivelloApp(1, 1, "S", "ROSSO", 1, 1);
    Inserisci("MovMagMatrApp", {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"Matricola", "M1"}, {"TipOpe", "C"}});
    EXPECT_FALSE(CancMovApp(Contesto(), 2024, 1, "MovMagDett", "MOVMAGLIVAPP", 0, "MovMagMatrApp", QString(), false));
    EXPECT_EQ(m_msg->Ultimo().testo, "Nome File non valido");
    EXPECT_EQ(Conta("MovMagLivApp"), 0);
    EXPECT_EQ(Conta("MovMagMatrApp"), 1);
    EXPECT_EQ(Conta("MovMagDettApp"), 1);
}

ISTANZIA_SU_MOTORE(AggMovMag);

}  // namespace

namespace {

class ConflittiMag : public SuMagazzino {};

// The scripted messages, with a hook after each question of the system box.
class MessaggiConAzione : public MessaggiScriptati {
public:
    std::function<void(int risposta)> dopoDomanda;
    int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override
    {
        const int risposta = MessaggiScriptati::MostraMsgBox(testo, pulsanti, icona, titolo);
        if (dopoDomanda) dopoDomanda(risposta);
        return risposta;
    }
};

// Another user holds the article's summary row: the posting retries the row,
// asks after the tenth conflict, asks again after a "Yes", and with "No"
// leaves the row as it was before the run, its effect and its move to the
// live table both undone; a later run posts it whole.
TEST_P(ConflittiMag, ProgressivoBloccatoChiedeDiRiprovare)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    Testata(2, "SCA", Marzo);
    RigaApp(2, 1, "ART1", 3, 4);
    QString lock = Blocca(2);

    // The other user takes the summary row once the rows' posting has begun
    // (phase "3" committed), and lets it go after the second question.
    DbAzienda altro;
    const QString conn = altro.ApriConnessione(Prova().NomeDb());
    SenzaAttesaSuiBlocchi();
    OsservatoreFasi = [&](const QString&, int, long, const QString& fase) {
        if (fase != QLatin1String("3") || altro.LivelloTransazione(conn) > 0) return;
        altro.BeginTrans(conn);
        altro.Execute(conn, "UPDATE ArticoliProg SET QtaScarico = QtaScarico WHERE Articolo = 'ART1'");
    };
    m_msg.reset();
    auto messaggi = std::make_unique<MessaggiConAzione>();
    messaggi->dopoDomanda = [&](int risposta) {
        if (risposta != RispNo) return;
        altro.Rollback(conn);
        OsservatoreFasi = nullptr;
    };
    messaggi->RispondiBox(RispSi).RispondiBox(RispNo);
    m_msg = std::move(messaggi);

    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 2, true, false, lock, false), ErroriDb::DatiBloccati);

    OsservatoreFasi = nullptr;
    altro.ChiudiConnessione(conn);
    QStringList domande;
    for (const auto& m : m_msg->Mostrati())
        if (m.tipo == MessaggiScriptati::Tipo::MsgBox) domande << m.testo;
    EXPECT_EQ(domande,
              QStringList(2,
                          "Dati in uso da altri: RIPROVARE\r\n(In caso contrario i dati delle sintesi movimenti "
                          "potrebbero non essere giusti)"));
    QStringList tentativi;
    for (const QString& testo : m_finestre.testi)
        if (testo.contains("tentativo")) tentativi << testo.section("tentativo n. ", 1);
    EXPECT_EQ(tentativi, (QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7",
                                      "8", "9", "10"}));
    EXPECT_EQ(Riga("SELECT QtaScarico FROM ArticoliProg"), QStringList{"0"});
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2"), 0);
    EXPECT_EQ(Conta("MovMagDettApp"), 1);
    EXPECT_TRUE(m_finestre.errori.isEmpty());

    EXPECT_EQ(StatoLock(2), "3");
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 2, true, false, lock, true), 0);
    SbloccaDocumento(lock, true);
    EXPECT_EQ(Riga("SELECT QtaScarico FROM ArticoliProg"), QStringList{"3"});
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2"), 1);
    EXPECT_EQ(Conta("MovMagDettApp"), 0);
}

// The staging copy of a movement's live rows under the caller's lock.
TEST_P(ConflittiMag, CopiaInAppoggioDiUnMovimentoVivo)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    Inserisci("MovMagRintraccia", {{"Anno", 2024},
                                   {"NumReg", 1},
                                   {"RigLiv", 1},
                                   {"Articolo", "ART1"},
                                   {"GruppoCliFor", "08"},
                                   {"MastroCliFor", "01"},
                                   {"ContoCliFor", "000002"},
                                   {"Lotto", "L1"},
                                   {"NrProgLotto", 1}});
    Inserisci("MovMagMatrApp",
              {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"Matricola", "VECCHIA"}, {"TipOpe", "C"}});
    RigaApp(1, 7, "ART2", 1, 1);
    QString lock = Blocca(1);
    EXPECT_TRUE(CreaMovApp(Contesto(), 2024, 1, "MovMagDett", "MovMagDettApp", "MovMagLiv", "MovMagLivApp",
                           "MovMagMatr", "MovMagMatrApp", "MovMagRintraccia", "MovMagRintracciaApp", 0, true, lock));
    EXPECT_EQ(StatoLock(1), "1");
    EXPECT_EQ(Righe("SELECT Articolo, Qta, ValScarico FROM MovMagDettApp"),
              (QList<QStringList>{{"ART1", "10", "NULL"}}));
    EXPECT_EQ(Conta("MovMagRintracciaApp"), 1);
    EXPECT_EQ(Righe("SELECT Matricola FROM MovMagMatrApp"), QList<QStringList>{{"VECCHIA"}});

    Esegui("DROP TABLE MovMagRintraccia");
    EXPECT_FALSE(CreaMovApp(Contesto(), 2024, 1, "MovMagDett", "MovMagDettApp", "MovMagLiv", "MovMagLivApp",
                            "MovMagMatr", "MovMagMatrApp", "MovMagRintraccia", "MovMagRintracciaApp", 0, true, lock));
    EXPECT_EQ(m_msg->Ultimo().testo, "Impossibile copiare dati rintracciabilità nella tabella d'appoggio");
    EXPECT_EQ(StatoLock(1), "9");
    SbloccaDocumento(lock, true);
}

ISTANZIA_SU_MOTORE(ConflittiMag);

}  // namespace
