/*
 * Runs the van-sales download directly, without its dialog, and compares the files it writes byte
 * by byte with expected contents built at the top. Each test fills a selection, passes it to
 * Esegui, and then looks at the return value, the files in a temporary folder, the messages and
 * the recorded progress. The tables form a chain: customers come first, and when they yield
 * nothing the later tables are not downloaded. The expected contents are shared between tests, so
 * a change to the fixture company has to be carried into them.
 */
#include "frame/core/contestoazienda.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/progress/avanzamento.h"
#include "schema/schema.h"
#include "tests/exports/vansales/aziendavendita.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/fileprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/suazienda.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the expected bytes one character at a time. Apart from ç, the code unit is simply cut to
// a byte, so the texts given here must stay within characters whose Unicode value equals their
// Windows-1252 byte.
QByteArray Win1252(const QString& testo)
{
    QByteArray byte;
    for (const QChar c : testo) byte.append(c == u'ç' ? char(0xE7) : char(c.unicode()));
    return byte;
}

// Empty columns keep their tabs, since a field is known only by its position. Numbers use a
// decimal comma, as in 1500,75, and each line ends in CR LF.
const QByteArray Anacli = Win1252(
    "0101000001\tRossi Mario\tVia Roma 1\tMilano\tMI\t01234567890\tP30\tCAT1\tL1\t\t1500,75\t\t\t02 123\t\t12,5\tZ1"
    "\t20100\t\t\t\t\t\t\t1\tSig. Bianchi\t\t\t\t\tRSSMRA80A01F205X\t\t\r\n"
    "0101000002\tVerdi Srl\tVia Po 2 scala B\t\t\t\tP30\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1\t\t\t\t\t\t\t\t\r\n");

// The next to last column joins group and subgroup with a blank that stays even when a part is
// missing: A1 gives "G1 S1", A3 gives "G1 " and A2 a lone blank.
const QByteArray Anapro = Win1252(
    "A1\tAcqua\t\tG1\t\tPZ\t\t0\t22\tG1\t\tG1 S1\t\r\n"
    "A2\tVino\t\t\t\tLT\t\t0\t99\t\t\t \t\r\n"
    "A3\tBirra\t\tG1\t\tPZ\t\t0\t22\tG1\t\tG1 \t\r\n");

// Builds one line of 26 columns. The price is column 3; nine tabs later comes the type in column
// 12, five more lead to the digit string in column 17, and nine empty columns close the line.
QByteArray Prezzo(const QString& listino, const QString& articolo, const QString& prezzo, const QString& tipo)
{
    return Win1252(listino + "\t" + articolo + "\t" + prezzo + QString(8, u'\t') + "\t" + tipo + QString(4, u'\t')
                   + "\t10000000000000000000" + QString(9, u'\t') + "\r\n");
}

// Kept apart from the two discount lines below, because these prices are all that must remain when
// the company has no discounts.
const QByteArray ListiniSoli =
    Prezzo("", "A1", "10,5", "5") + Prezzo("", "A3", "6", "5") + Prezzo("L1", "A2", "3,25", "2");
// Same 26 columns as Prezzo, with the customer in column 10: seven tabs follow the price instead
// of nine, and two more lead to the type.
const QByteArray Speciale = Win1252("X\tA1\t9,9" + QString(6, u'\t') + "\t0101000001\t\t1" + QString(4, u'\t')
                                    + "\t10000000000000000000" + QString(9, u'\t') + "\r\n");
// No article and no price here: the discount 5+2 sits in column 4 and the group in column 22,
// closed by ~ç~, whose middle character must come out as the single byte E7.
const QByteArray ScontoGruppo =
    Win1252("X\t\t\t5+2" + QString(5, u'\t') + "\t0101000002\t\t4" + QString(4, u'\t') + "\t01000000000100000000"
            + QString(4, u'\t') + "\tG1 ~ç~" + QString(4, u'\t') + "\r\n");

// Holds the codes met in the agent's customers and articles. P60 is missing because neither
// customer in Anacli uses it.
const QByteArray SiaTabAgente = Win1252(
    "PAG\tP30\tRimessa 30 gg\r\nCAN\tCAT1\tBar\r\nGRU\tG1\tBevande\r\nIVA\t22\tAliquota 22%\r\nPRB\t1\tPrezzo in "
    "DDt\r\n");

class ProvaTentataVendita : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the lines below would go on to use the database.
        if (IsSkipped()) return;
        QSqlDatabase db = Db().Database(Conn());
        m_azienda.emplace(Prova());
        ApplicaDdl(db, DialettoDb(), AziendaVendita());
        ASSERT_TRUE(m_cartella.isValid());
    }
    void TearDown() override { m_azienda.reset(); }

    bool Esegui(const SelezioneTentataVendita& selezione)
    {
        ContestoAzienda contesto{.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb()};
        // A fresh recorder and a fresh run for each call keep the title and lines of one run from
        // mixing with those of the one before.
        m_avanzamento = AvanzamentoRegistrato();
        ScaricoTentataVendita run(contesto, QStringLiteral("BASE"), m_avanzamento);
        return run.Esegui(selezione);
    }

    // The table flags are left at their defaults, which means every table is ticked; tests switch
    // off what they don't want.
    SelezioneTentataVendita Tutto(const QString& agente = QStringLiteral("7")) const
    {
        return {.agente = agente, .cartella = m_cartella.path()};
    }

    QString File(const QString& nome) const { return m_cartella.filePath(nome); }
    // Hidden files are listed too, so a hidden leftover in the folder would also make the
    // comparisons fail.
    QStringList Files() const { return QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_cartella;
    AvanzamentoRegistrato m_avanzamento;
    std::optional<AziendaInstallata> m_azienda;
};

TEST_P(ProvaTentataVendita, OgniTabellaSpuntataScrittaByteAByte)
{
    MessaggiScriptati msg;
    EXPECT_TRUE(Esegui(Tutto()));
    EXPECT_EQ(LeggiFileProva(File("ANACLI.007")), Anacli);
    EXPECT_EQ(LeggiFileProva(File("ANAPRO.007")), Anapro);
    EXPECT_EQ(LeggiFileProva(File("ARTLIS.007")), ListiniSoli + Speciale + ScontoGruppo);
    EXPECT_EQ(LeggiFileProva(File("SIATAB.007")), SiaTabAgente);
    EXPECT_EQ(Files(), QStringList({"ANACLI.007", "ANAPRO.007", "ARTLIS.007", "SIATAB.007"}));
    // Each file named with its lines; the open items, ticked, wrote nothing and say so; the customer whose
    // name Windows-1252 cannot hold is left out and named.
    const auto scritto = [&](const char* nome, const QByteArray& righe) {
        // The expected line count is taken from the CR LF pairs in the expected bytes, so it
        // follows the constants when they change.
        return QStringLiteral("File scritto: %1, righe scritte: %2\r\n")
            .arg(File(QString::fromLatin1(nome)))
            .arg(righe.count("\r\n"));
    };
    const QString fine = msg.Ultimo().testo;
    EXPECT_TRUE(fine.startsWith(
        QStringLiteral("Elaborazione terminata\r\n") + scritto("ANACLI.007", Anacli) + scritto("ANAPRO.007", Anapro)
        + scritto("ARTLIS.007", ListiniSoli + Speciale + ScontoGruppo) + scritto("SIATAB.007", SiaTabAgente)
        + QStringLiteral("Partite Aperte (PARAPE): nessun file scritto, nessun dato da "
                         "scaricare\r\nRighe non scaricate:\r\nANACLI cliente 0101000004 (")))
        << fine.toStdString();
    // One break after the title, four after the written files, one after the open items and one
    // after the heading of the skipped rows make 7. A second skipped customer would add another.
    EXPECT_EQ(fine.count(QStringLiteral("\r\n")), 7);
}

// The progress window: one title for the run, the lines of each download.
TEST_P(ProvaTentataVendita, FinestraDiAvanzamentoConTitoloERighePerTabella)
{
    const struct {
        const char* tabella;
        QStringList righe;
    } casi[] = {
        {"clienti", {"Trasferimento Clienti", "Trasferimento Clienti in corso"}},
        {"articoli", {"Trasferimento Articoli", "Trasferimento Articoli in corso"}},
        {"listini",
         {"Trasferimento Listini", "Trasferimento Listini in corso", "Trasferimento Prezzi particolari da Sconti",
          "Trasferimento Listini in corso", "Trasferimento Prezzi particolari da Sconti",
          "Trasferimento Listini in corso"}},
        {"siaTab",
         {"Lettura Clienti x SIATAB", "Lettura Clienti x SIATAB in corso", "Lettura Articoli x SIATAB",
          "Lettura Articoli x SIATAB in corso"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.tabella);
        MessaggiScriptati msg;
        SelezioneTentataVendita selezione = Tutto();
        // The open items keep their default tick in every case, yet add no progress lines to the
        // expected lists.
        selezione.clienti = selezione.articoli = selezione.listini = selezione.siaTab = false;
        const QString tabella = QString::fromLatin1(caso.tabella);
        selezione.clienti = tabella == "clienti";
        selezione.articoli = tabella == "articoli";
        selezione.listini = tabella == "listini";
        selezione.siaTab = tabella == "siaTab";
        EXPECT_TRUE(Esegui(selezione));
        EXPECT_EQ(m_avanzamento.Titolo(), "Trasferimento Clienti - Articoli - Listini");
        EXPECT_EQ(m_avanzamento.Righe(), caso.righe);
        EXPECT_TRUE(m_avanzamento.Coerente());
    }
}

TEST_P(ProvaTentataVendita, CodiceAgenteControllatoSenzaSpaziEConZeriPerINomiDeiFile)
{
    struct Caso {
        QString agente;
        QString messaggio;  // empty: accepted
        QString estensione;
    };
    const QList<Caso> casi = {
        {"", "Si prega di inserire il codice Agente per cui vengono scaricate le tabelle", ""},
        {"   ", "Si prega di inserire il codice Agente per cui vengono scaricate le tabelle", ""},
        {"ABCD", "ATTENZIONE - Il codice agente deve essere al massimo di 3 caratteri", ""},
        {"  7", "", "007"},
        {"7", "", "007"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.agente.toStdString());
        // Files of an earlier case are removed, otherwise a refused code would seem to have
        // written something.
        for (const QString& f : Files()) QFile::remove(File(f));
        MessaggiScriptati msg;
        SelezioneTentataVendita selezione = Tutto(caso.agente);
        // With customers still ticked, an accepted code leaves exactly one file to look at. "  7"
        // and "7" must both give ANACLI.007, so blanks are dropped before the zeros are added.
        selezione.articoli = selezione.listini = selezione.siaTab = false;
        EXPECT_EQ(Esegui(selezione), caso.messaggio.isEmpty());
        if (caso.messaggio.isEmpty()) {
            EXPECT_EQ(Files(), QStringList({"ANACLI." + caso.estensione}));
        } else {
            EXPECT_EQ(msg.Ultimo().testo, caso.messaggio);
            EXPECT_TRUE(Files().isEmpty());
        }
    }
    MessaggiScriptati msg;
    SelezioneTentataVendita nessuna = Tutto();
    // The agent code is valid here, so the refusal can come only from the empty selection.
    nessuna.clienti = nessuna.articoli = nessuna.partite = nessuna.listini = nessuna.siaTab = false;
    EXPECT_FALSE(Esegui(nessuna));
    EXPECT_EQ(msg.Ultimo().testo, "ATTENZIONE - Occorre selezionare almeno una tabella da scaricare");
}

TEST_P(ProvaTentataVendita, LeSoleTabelleDeiCodiciLeggonoOgniClienteEArticolo)
{
    MessaggiScriptati msg;
    SelezioneTentataVendita selezione = Tutto();
    selezione.clienti = selezione.articoli = selezione.partite = selezione.listini = false;
    EXPECT_TRUE(Esegui(selezione));
    EXPECT_EQ(Files(), QStringList({"SIATAB.007"}));
    // Compared with SiaTabAgente this has one more line, P60: with customers and articles
    // unticked, the codes are gathered from all of them and not just from the agent's.
    EXPECT_EQ(LeggiFileProva(File("SIATAB.007")),
              Win1252("PAG\tP30\tRimessa 30 gg\r\nPAG\tP60\tRimessa 60 gg\r\nCAN\tCAT1\tBar\r\nGRU\tG1\tBevande\r\n"
                      "IVA\t22\tAliquota 22%\r\nPRB\t1\tPrezzo in DDt\r\n"));
    EXPECT_EQ(msg.Ultimo().testo,
              QStringLiteral("Elaborazione terminata\r\nFile scritto: %1, righe scritte: 6").arg(File("SIATAB.007")));
}

TEST_P(ProvaTentataVendita, AgenteSenzaPrezziParticolariOScontiDiGruppoRiceveComunquePrezziETabelleDeiCodici)
{
    Prova().Applica(QStringLiteral("DELETE FROM Sconti"));
    MessaggiScriptati msg;
    EXPECT_TRUE(Esegui(Tutto()));
    // The two missing kinds of discount are reported but don't break the chain: the plain prices
    // are written and the code tables still follow.
    EXPECT_EQ(LeggiFileProva(File("ARTLIS.007")), ListiniSoli);
    EXPECT_EQ(LeggiFileProva(File("SIATAB.007")), SiaTabAgente);
    const QStringList testi = msg.Testi();
    EXPECT_TRUE(testi.contains("Non ci sono Listini da sconti particolari"));
    EXPECT_TRUE(testi.contains("Non ci sono Sconti Cliente/Gruppo-SGruppo"));
}

TEST_P(ProvaTentataVendita, AgenteSenzaClientiChiudeLaCatenaSenzaFile)
{
    MessaggiScriptati msg;
    // Finding no customers is a normal end, so the run returns true although it writes nothing.
    EXPECT_TRUE(Esegui(Tutto("9")));
    EXPECT_TRUE(Files().isEmpty());
    const QString nonRaggiunta =
        QStringLiteral(": nessun file scritto, non scaricato perché una tabella precedente non aveva dati");
    // The summary tells the table that was read and found empty from the four that were never
    // reached.
    EXPECT_EQ(msg.Testi(),
              QStringList({"Non ci sono Clienti dati da estrarre",
                           "Elaborazione terminata\r\nClienti (ANACLI): nessun file scritto, nessun dato da scaricare"
                           "\r\nArticoli (ANAPRO)"
                               + nonRaggiunta + "\r\nListini (ARTLIS)" + nonRaggiunta + "\r\nPartite Aperte (PARAPE)"
                               + nonRaggiunta + "\r\nSiaTab (Tab.Codici)" + nonRaggiunta}));
}

// The files of a run are put in place together: a download that fails after
// the customers were written leaves every previous file, ANACLI too.
TEST_P(ProvaTentataVendita, ScaricoFallitoTieneLaSerieDiFilePrecedente)
{
    ScriviFileProva(File("ANACLI.007"), "clienti precedenti\r\n");
    ScriviFileProva(File("ANAPRO.007"), "precedente\r\n");
    // The missing table makes the run fail part way, with files of an earlier run already in the
    // folder.
    Prova().Applica(QStringLiteral("DROP TABLE ArtGruppi"));
    MessaggiScriptati msg;
    EXPECT_FALSE(Esegui(Tutto()));
    EXPECT_EQ(LeggiFileProva(File("ANACLI.007")), QByteArray("clienti precedenti\r\n"));
    EXPECT_EQ(LeggiFileProva(File("ANAPRO.007")), QByteArray("precedente\r\n"));
    // Since hidden files are listed as well, this also shows that the failed run left no working
    // file behind.
    EXPECT_EQ(Files(), QStringList({"ANACLI.007", "ANAPRO.007"}));
    EXPECT_TRUE(msg.Ultimo().testo.startsWith("Errore(")) << msg.Ultimo().testo.toStdString();
    EXPECT_FALSE(msg.Testi().contains("Elaborazione terminata"));
}

// TEST_P cases run only through an instantiation, which this line provides for the fixture.
ISTANZIA_SU_MOTORE(ProvaTentataVendita);

}  // namespace
