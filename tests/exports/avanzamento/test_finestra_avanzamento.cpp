/*
 * Runs four accounting exports one after another on the same test company and checks what each
 * reports to its progress object. Every case pairs a callable that builds and runs one export with
 * the texts expected from it, so a single loop drives them all. The loop puts the transfer marks
 * back, runs the case with a fresh recorder and an output file named after the job, then compares
 * the recorded title and step lines.
 */
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/pragma/run/esportazionepragma.h"
#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"
#include "jobs/exports/trasffat/run/trasferimentofatture.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"

#include <functional>

namespace {

using Corsa = std::function<void(const ContestoAzienda&, Avanzamento&, const QString& file)>;

// What the progress window of each export shows: its title, the line it
// opens with and the line while the rows are gone through.
struct FinestraAttesa {
    // Serves both as the trace label of a failure and as the stem of the output file, so the cases
    // do not write over each other's file.
    const char* lavoro;
    Corsa corsa;
    const char* titolo;
    const char* avvio;
    const char* inCorso;
};

class FinestraAvanzamentoTest : public SuEsportazioni {};

TEST_P(FinestraAvanzamentoTest, TitoloERigheDellaFinestraPerOgniEsportazione)
{
    const QList<FinestraAttesa> casi = {
        {"frmTrasfFat",
         [](const ContestoAzienda& c, Avanzamento& a, const QString& f) {
             TrasferimentoFatture(c, a).Esegui(PrimaEstrazione(), f);
         },
         "Trasferimento Fatture", "Trasferimento Fatture", "Trasferimento Fatture in corso"},
        {"frmScaMoFat",
         [](const ContestoAzienda& c, Avanzamento& a, const QString& f) {
             EsportazioneGenerica(c, a).Esegui(PrimaEstrazione(f));
         },
         "Trasferimento Fatture", "Trasferimento Movimenti", "Trasferimento movimenti in corso"},
        {"frmScaMoFaTeamS",
         [](const ContestoAzienda& c, Avanzamento& a, const QString& f) {
             EsportazioneTeamSystem(c, a).Esegui(PrimaEstrazione(f));
         },
         "Trasferimento Fatture", "Trasferimento Movimenti", "Trasferimento movimenti in corso"},
        {"frmScaMoFaPragma",
         [](const ContestoAzienda& c, Avanzamento& a, const QString& f) {
             EsportazionePragma(c, a).Esegui(PrimaEstrazione(f));
         },
         "Trasferimento Fatture", "Trasferimento Movimenti", "Trasferimento movimenti in corso"},
    };
    for (const FinestraAttesa& caso : casi) {
        SCOPED_TRACE(caso.lavoro);
        // Puts the marks back before each case: a first extraction takes movements not yet
        // transferred, and those the previous export marked would be missing from the next one.
        // Movement 7 keeps its mark.
        SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set Trasferito = Null Where NumReg <> 7"));
        SuEsportazioni::Esegui(QStringLiteral("Update FatTest Set Trasferito = Null"));
        AvanzamentoProva avanzamento;
        // The context is a temporary that lives until this call returns, so the export has to be
        // built and finished inside the callable.
        caso.corsa({&Db(), Conn(), DialettoDb(), &m_menu}, avanzamento,
                   Percorso(QString::fromLatin1(caso.lavoro) + QStringLiteral(".txt")));
        EXPECT_EQ(avanzamento.titolo, QString::fromUtf8(caso.titolo));
        ASSERT_FALSE(avanzamento.passi.isEmpty());
        // Only the two ends of the first line are fixed, "Inizia " and a blank followed by the
        // opening text; what stands between them is left open.
        EXPECT_TRUE(avanzamento.passi.first().startsWith(QStringLiteral("Inizia ")));
        EXPECT_TRUE(avanzamento.passi.first().endsWith(QLatin1Char(' ') + QString::fromUtf8(caso.avvio)))
            << avanzamento.passi.first().toStdString();
        EXPECT_TRUE(avanzamento.passi.contains(QString::fromUtf8(caso.inCorso)))
            << avanzamento.passi.join(u'|').toStdString();
    }
}

ISTANZIA_SU_MOTORE(FinestraAvanzamentoTest);

}  // namespace
