#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/finestremagazzino.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "tests/stock/aziendamag.h"

// A full disk in the middle of a posting: each row is written whole or not at
// all (the article summary never counts a row that stayed in staging), the
// error reaches the user in Italian with its number through the message
// service (no window waits when the program has no screen), and a run after
// space is freed posts what is left.

namespace {

const QDate Aprile(2024, 4, 10);
constexpr int NumeroRighe = 60;

class DiscoPieno : public SuMagazzino {
protected:
    bool Sqlite() { return Prova().MotoreDb() == Motore::Sqlite; }

    // The disk fills up: on SQLite the file may not grow by a page, on
    // PostgreSQL the server refuses a row as a full disk does (SQLSTATE 53100).
    void Riempi()
    {
        if (Sqlite()) {
            Esegui(QStringLiteral("PRAGMA max_page_count = %1").arg(Numero("PRAGMA page_count")));
            return;
        }
        Esegui(
            "CREATE FUNCTION disco_pieno() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
            "'could not extend file: No space left on device' USING ERRCODE = '53100'; END $$ LANGUAGE plpgsql");
        Esegui(
            "CREATE TRIGGER disco_pieno BEFORE INSERT ON MovMagDett FOR EACH ROW WHEN (NEW.RigReg % 7 = 3) "
            "EXECUTE FUNCTION disco_pieno()");
    }
    void Libera()
    {
        if (Sqlite()) {
            Esegui("PRAGMA max_page_count = 1073741823");
            return;
        }
        Esegui("DROP TRIGGER disco_pieno ON MovMagDett");
        Esegui("DROP FUNCTION disco_pieno()");
    }
};

TEST_P(DiscoPieno, OgniRigaIntegraOPienaEIlSecondoGiroFinisce)
{
    ASSERT_EQ(Posta(1, "CAR", Aprile, "ART1", 1000, 2), 0);
    Testata(2, "SCA", Aprile, {{"Note", QStringLiteral("Consegna all'Ospedale di Forlì")}});
    for (int r = 1; r <= NumeroRighe; ++r)
        RigaApp(2, r, "ART1", 1.5, 3,
                {{"DescPers1", QStringLiteral("Scarico n° %1 - caffè d'orzo ").arg(r).repeated(10)}});
    QString lock = Blocca(2);
    // No window installed, as in a program without a screen.
    ImpostaFinestreMagazzino(nullptr);

    Riempi();
    const int esito = AggMovMagDaApp(Contesto(), m_finestre, 2024, 2, true, false, lock, false);
    Libera();
    const long rimaste = Conta("MovMagDettApp", "NumReg = 2");
    EXPECT_EQ(esito, ErroriDb::DiscoPieno);
    EXPECT_GT(rimaste, 0);
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2") + rimaste, NumeroRighe);
    EXPECT_DOUBLE_EQ(Numero("SELECT QtaScarico FROM ArticoliProg WHERE Articolo = 'ART1'"),
                     1.5 * Conta("MovMagDett", "NumReg = 2"));
    QStringList avvisi;
    for (const auto& m : m_msg->Mostrati()) {
        avvisi << m.testo;
        EXPECT_EQ(m.pulsanti, QStringList{"Prosegui"});
        EXPECT_TRUE(m.testo.startsWith(QStringLiteral("Errore durante l'Aggiornamento\r\nMovimento Numero: 2\r\n")))
            << m.testo.toStdString();
        EXPECT_TRUE(m.testo.contains(QStringLiteral("Errore (61) Spazio su disco esaurito"))) << m.testo.toStdString();
    }
    EXPECT_EQ(avvisi.size(), rimaste);

    // The journal holds the phase of the rows' posting: the run resumes from there.
    EXPECT_EQ(StatoLock(2), "3");
    ImpostaFinestreMagazzino(&m_finestre);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 2, true, false, lock, true), 0);
    SbloccaDocumento(lock, true);
    EXPECT_EQ(Conta("MovMagDettApp"), 0);
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2"), NumeroRighe);
    EXPECT_DOUBLE_EQ(Numero("SELECT QtaScarico FROM ArticoliProg WHERE Articolo = 'ART1'"), 1.5 * NumeroRighe);
}

ISTANZIA_SU_MOTORE(DiscoPieno);

}  // namespace
