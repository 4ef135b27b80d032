#include "frame/core/globali.h"
#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "jobs/recovery/dialogs/frmunlocktra.h"
#include "platform/data/filesystemdirete.h"
#include "tests/recovery/dialogoripristino.h"
#include "tests/support/righeditesto.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <functional>

namespace {

using FrmUnLockTest = SuDialogoRipristino;

// The dialog on a company reached through a network folder from its opening
// on: no live marks there, a recent row may be a running job.
class FrmUnLockInRete : public SuDialogoRipristino {
    const FileSystemDiReteSimulato m_rete{true};
};

TEST_P(FrmUnLockTest, IlDialogoFattureSiApreConISuoiControlliELaSuaLista)
{
    menu.registra = true;
    Blocca({.tipo = "F", .numReg = 37, .stato = "4", .gestione = "F"});
    FrmUnLockFat& form = ApriDialogo<FrmUnLockFat>();
    EXPECT_EQ(form.oiLoadOk(), 1);
    EXPECT_EQ(form.HelpContextID, 31450);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Ripristino da interruzione in elaborazione Fatture ")));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comOk"))->text(), QStringLiteral("&Elabora FAttura"));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("Label1(0)"))->text(),
              QStringLiteral("Prima di sbloccare una fattura accertarsi che non sia in uso."));
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(Cella(0, 4), QStringLiteral("Stato Fattura"));
    EXPECT_EQ(Cella(1, 4), QStringLiteral("Tolgo il flag di stampato nella testata"));
    EXPECT_EQ(FamigliaDocumento::Corrente(), FamigliaDocumento::Fatture());

    form.odRisVidVal = 1.5;
    form.MostraLock();
    QList<int> larghezze;
    for (int c = 0; c < 12; ++c) larghezze << Lista()->LarghezzaColonna(c);
    EXPECT_EQ(larghezze, QList<int>({2700, 750, 1200, 2400, 8025, 0, 8025, 0, 0, 0, 0, 0}));

    form.PassaA();
    EXPECT_EQ(menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Gestioni Fatture Interrotti|frmUnLockFat|K1"}));
}

TEST_P(FrmUnLockTest, SenzaLavoriInterrottiIlDialogoMostraSoloLAvvisoEChiude)
{
    menu.registra = true;
    ApriDialogo<FrmUnLockDdt>();
    Apri();
    EXPECT_FALSE(Lista()->isVisible());
    EXPECT_FALSE(Controllo<QWidget>(QStringLiteral("comOk"))->isVisible());
    EXPECT_FALSE(Controllo<QWidget>(QStringLiteral("Label1(0)"))->isVisible());
    EXPECT_TRUE(Controllo<QLabel>(QStringLiteral("LabNessuno"))->isVisible());
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("LabNessuno"))->text(),
              QStringLiteral("Nessun Movimento è stato Interrotto"));
    Premi(QStringLiteral("ComAnnulla(1)"));
    EXPECT_EQ(chiuse, QStringList({"frmUnLockDdt"}));
}

TEST_P(FrmUnLockTest, IlLockDdtSenzaPadreSiEliminaSoloSeConfermato)
{
    Blocca({.tipo = "D", .numReg = 15, .stato = "5", .gestione = "0", .padre = "F/2024/15"});
    Blocca({.tipo = "D", .numReg = 9, .stato = "4", .gestione = "D"});
    ApriDialogo<FrmUnLockDdt>();
    Apri();
    ASSERT_EQ(RigheDati(), 2);
    EXPECT_EQ(Cella(2, 4), QStringLiteral("DDT senza record padre"));

    Seleziona(2);
    msg->Rispondi(2);
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"Elimino lock senza padre"}));
    EXPECT_EQ(RigheDati(), 2);
    EXPECT_EQ(Giornale().size(), 2);

    Seleziona(2);
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(Giornale(), QStringList({"D|2024|9|4"}));
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(Cella(1, 2), QStringLiteral("9"));
    EXPECT_EQ(msg->Testi().mid(1), QStringList({"Elimino lock senza padre", "Elaborazione terminata"}));
    EXPECT_TRUE(chiuse.isEmpty());

    // The last row: no step for phase "4", so nothing was done and nothing is said; the job stays listed.
    Ok();
    EXPECT_EQ(msg->Testi().size(), 3);
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_TRUE(Lista()->isVisible());
    EXPECT_TRUE(chiuse.isEmpty());
    EXPECT_EQ(Giornale(), QStringList({"D|2024|9|4"}));
}

// "Elaborazione terminata" follows a step that ran and finished its job,
// whatever the number of jobs listed; never a step the user cancelled
// ("&Annulla" or Esc), nor a row whose phase has no step.
TEST_P(FrmUnLockTest, ElaborazioneTerminataSoloDopoUnPassoEseguito)
{
    Blocca({.tipo = "F", .numReg = 1, .stato = "0", .gestione = "F"});
    Blocca({.tipo = "F", .numReg = 2, .stato = "0", .gestione = "F"});
    Blocca({.tipo = "F", .numReg = 3, .stato = "4", .gestione = "F"});
    ApriDialogo<FrmUnLockFat>();
    Apri();
    ASSERT_EQ(RigheDati(), 3);

    msg->Rispondi(2);
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"Azzero i file d'appoggio"}));
    Seleziona(3);
    Ok();
    EXPECT_EQ(msg->Testi().size(), 1);
    EXPECT_EQ(RigheDati(), 3);

    Seleziona(1);
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(msg->Testi().mid(1), QStringList({"Azzero i file d'appoggio", "Elaborazione terminata"}));
    EXPECT_EQ(msg->Ultimo().richiesta.pvFontSize, 24);
    EXPECT_EQ(Giornale(), QStringList({"F|2024|2|0", "F|2024|3|4"}));
    EXPECT_EQ(RigheDati(), 2);
}

// The step of the last job listed ends with "Elaborazione terminata" over the
// list, then the empty look; the DDT dialog then ends its job.
TEST_P(FrmUnLockTest, LUltimoLavoroFinitoDiceElaborazioneTerminataPoiLaListaSiSvuota)
{
    // What the user sees when each message comes up.
    class Osservati : public MessaggiScriptati {
    public:
        explicit Osservati(std::function<QString()> vista) : m_vista(std::move(vista)) {}
        int MostraMsgCom(const RichiestaMsgCom& richiesta) override
        {
            viste << richiesta.psLabel + QStringLiteral(": ") + m_vista();
            return MessaggiScriptati::MostraMsgCom(richiesta);
        }
        QStringList viste;

    private:
        std::function<QString()> m_vista;
    };
    const auto vista = [this] {
        return QString::fromLatin1(Lista()->isVisible() ? "elenco" : "vuoto") + u'/' + QString::number(RigheDati());
    };
    for (const bool fatture : {true, false}) {
        SCOPED_TRACE(fatture ? "fatture" : "ddt");
        Blocca({.tipo = fatture ? "F" : "D", .numReg = 7, .stato = "0", .gestione = fatture ? "F" : "D"});
        msg.reset();
        Osservati osservati(vista);
        if (fatture) {
            ApriDialogo<FrmUnLockFat>();
        } else {
            ApriDialogo<FrmUnLockDdt>();
        }
        Apri();
        osservati.Rispondi(1);
        Ok();
        EXPECT_EQ(osservati.viste,
                  QStringList({"Azzero i file d'appoggio: elenco/1", "Elaborazione terminata: elenco/1"}));
        EXPECT_TRUE(Giornale().isEmpty());
        if (fatture) {
            EXPECT_FALSE(Lista()->isVisible());
            EXPECT_TRUE(Controllo<QLabel>(QStringLiteral("LabNessuno"))->isVisible());
            EXPECT_TRUE(Controllo<QWidget>(QStringLiteral("ComAnnulla(1)"))->isVisible());
            EXPECT_TRUE(chiuse.isEmpty());
        } else {
            EXPECT_EQ(chiuse, QStringList({"frmUnLockDdt"}));
        }
        ChiudiDialogo();
    }
}

// After a run, and whenever the dialog is active again (a message closed
// over it), the chosen job stays the current row, found by its key in the
// list read again: another job gone before it moves it up, and when it is
// itself gone the next job takes its place.
TEST_P(FrmUnLockTest, LaSelezioneRestaSulLavoroScelto)
{
    for (long numero : {1, 2, 3, 4}) Blocca({.tipo = "F", .numReg = numero, .stato = "0", .gestione = "F"});
    FrmUnLockFat& form = ApriDialogo<FrmUnLockFat>();
    Apri();
    const auto scelto = [this] { return Cella(Lista()->Riga(), 2); };

    Seleziona(3);
    msg->Rispondi(2);
    Ok();
    QEvent attiva(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &attiva);
    EXPECT_EQ(scelto(), QStringLiteral("3"));

    // Another workstation ends job 1 meanwhile; the user cancels again on job 3.
    Esegui("DELETE FROM LockGest WHERE NumReg = 1");
    msg->Rispondi(2);
    Ok();
    EXPECT_EQ(RigheDati(), 3);
    EXPECT_EQ(scelto(), QStringLiteral("3"));

    // Job 3 finished: job 4, the next one, is current.
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(Giornale(), QStringList({"F|2024|2|0", "F|2024|4|0"}));
    EXPECT_EQ(scelto(), QStringLiteral("4"));

    // The last job of the list finished: the one before it is current.
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(scelto(), QStringLiteral("2"));
}

// A job that another workstation released after the list was read: the
// reader says so, nothing runs, and the list is read again.
TEST_P(FrmUnLockTest, UnLavoroGiaSbloccatoRileggeLElenco)
{
    Blocca({.tipo = "F", .numReg = 1, .stato = "7", .gestione = "F"});
    Blocca({.tipo = "F", .numReg = 2, .stato = "7", .gestione = "F"});
    ApriDialogo<FrmUnLockFat>();
    Apri();
    Seleziona(2);
    Esegui("DELETE FROM LockGest WHERE NumReg = 2");
    // The row is read again under the step's claim: nothing is asked about a job that is gone.
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList{QStringLiteral("La Fattura è già stata sbloccata")});
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(Cella(1, 2), QStringLiteral("1"));
}

// Every column of the list is in sight, "Stato Mov." too, with the longest
// phase texts: in the dialog as it opens and spread over a 1366 x 768
// screen; the widths set stay as the list gives them.
TEST_P(FrmUnLockTest, OgniColonnaSiVedeNelDialogo)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "B", .gestione = "F", .utente = "D'Angelo"});
    Blocca({.tipo = "M", .numReg = 37, .stato = "3", .gestione = "F", .padre = "F/2024/37"});
    FrmUnLockFat& form = ApriDialogo<FrmUnLockFat>();
    Apri();
    Griglia* lista = Lista();
    for (const bool schermo : {false, true}) {
        SCOPED_TRACE(schermo ? "1366x768" : "come si apre");
        if (schermo) form.resize(1366, 768);
        QCoreApplication::processEvents();
        const int visibile = lista->viewport()->width();
        for (int c : {0, 1, 2, 3, 4, 6}) {
            SCOPED_TRACE(c);
            EXPECT_GT(lista->columnWidth(c), 0);
            EXPECT_LE(lista->columnViewportPosition(c) + lista->columnWidth(c), visibile);
        }
        // The user's name is whole; the long phase texts go on over more lines.
        EXPECT_GE(lista->columnWidth(0), lista->fontMetrics().horizontalAdvance(QStringLiteral("D'Angelo")));
    }
    EXPECT_EQ(lista->LarghezzaColonna(6), 5350);
}

// The state of a job that may be running on another workstation (a company
// that keeps no live marks, a recent row), with the user's name before the
// longest phase texts, reads whole in the dialog as it opens: its lines fit
// the row, with every other column in sight.
TEST_P(FrmUnLockInRete, LoStatoDiUnLavoroInCorsoSiLeggeTuttoAllApertura)
{
    const QString fase =
        QStringLiteral("Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio");
    Blocca({.tipo = "F", .numReg = 37, .stato = "B", .gestione = "F", .utente = "D'Angelo Mariagrazia"});
    Blocca({.tipo = "M", .numReg = 37, .stato = "B", .gestione = "F", .padre = "F/2024/37"});
    Righe(QStringLiteral("UPDATE LockGest SET Ora = '%1'")
              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    ApriDialogo<FrmUnLockFat>();
    Apri();
    QCoreApplication::processEvents();
    ASSERT_EQ(Cella(1, 4), QStringLiteral("Forse in corso, avviato da D'Angelo Mariagrazia: ") + fase);
    ASSERT_EQ(Cella(1, 6), fase);
    Griglia* lista = Lista();
    for (int c : {0, 1, 2, 3, 4, 6}) {
        EXPECT_LE(lista->columnViewportPosition(c) + lista->columnWidth(c), lista->viewport()->width()) << c;
    }
    const int righe =
        std::max(RigheDiTesto(*lista, lista->model()->index(0, 4)), RigheDiTesto(*lista, lista->model()->index(0, 6)));
    EXPECT_GT(righe, 1);
    EXPECT_GE(lista->rowHeight(0), righe * lista->fontMetrics().lineSpacing());
}

// A job that may still be running where this program cannot see it (a
// company it reaches through a network folder, a recent row no presence entry
// holds): "&Esegui" asks first, naming the user and the start but no
// workstation, since nothing tells where the job runs; "&Annulla" changes
// nothing, "&Prosegui" goes on to the step.
TEST_P(FrmUnLockInRete, UnLavoroForseInCorsoChiedePrimaSenzaNominareUnAltraPostazione)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "7", .gestione = "F", .utente = "D'Angelo Mariagrazia"});
    const QDateTime ora = QDateTime::currentDateTime();
    Righe(QStringLiteral("UPDATE LockGest SET Ora = '%1'").arg(ora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    ApriDialogo<FrmUnLockFat>();
    Apri();
    const QString domanda = QStringLiteral(
                                "Il lavoro potrebbe essere ancora in corso (utente D'Angelo Mariagrazia, iniziato il "
                                "%1).\r\nProseguire solo se si è certi che sia stato interrotto.")
                                .arg(ora.toString(QStringLiteral("dd/MM/yyyy 'alle' hh:mm")));

    msg->Rispondi(2);
    Ok();
    ASSERT_EQ(msg->Testi(), QStringList{domanda});
    EXPECT_EQ(msg->Ultimo().pulsanti, QStringList({"&Prosegui", "&Annulla"}));
    EXPECT_EQ(Giornale(), QStringList{"F|2024|37|7"});

    // The step's own question comes next, and its "&Annulla" leaves the job.
    msg->Rispondi(1).Rispondi(3);
    Ok();
    ASSERT_EQ(msg->Testi().size(), 3);
    EXPECT_EQ(msg->Testi()[1], domanda);
    EXPECT_TRUE(msg->Testi()[2].startsWith(QStringLiteral("Fattura in gestione"))) << msg->Testi()[2].toStdString();
    EXPECT_EQ(Giornale(), QStringList{"F|2024|37|7"});
}

// The causal list of the lots, read by the two dialogs that resume edits:
// without its blanks and ending in one comma (the lot engine takes a code as
// listed only when a comma follows it); the ledger dialog does not read it.
TEST_P(FrmUnLockTest, LeCausaliDeiLottiSiLeggonoSoloNeiDialoghiDelleModifiche)
{
    const QString chiave = QStringLiteral("Personal.Rintraccia.§LottiCausaliNoMovCar");
    const struct {
        QVariant impostazione;
        QString letta;
    } casi[] = {
        {QStringLiteral("  CNM, RES  "), QStringLiteral("CNM, RES,")},
        {QStringLiteral("CNM,RES,"), QStringLiteral("CNM,RES,")},
        {QStringLiteral("CNM"), QStringLiteral("CNM,")},
        {QStringLiteral("   "), QString()},
        {QVariant(), QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.impostazione.toString().toStdString());
        menu.parametri.remove(chiave);
        if (caso.impostazione.isValid()) menu.parametri.insert(chiave, caso.impostazione);
        EXPECT_EQ(ApriDialogo<FrmUnLockFat>().Stato().msLottiCausaliNoMovCar, caso.letta);
        ChiudiDialogo();
        EXPECT_EQ(ApriDialogo<FrmUnLockDdt>().Stato().msLottiCausaliNoMovCar, caso.letta);
        ChiudiDialogo();
    }

    menu.parametri.insert(chiave, QStringLiteral("CNM"));
    menu.registra = true;
    FrmUnLockTra& contabilita = ApriDialogo<FrmUnLockTra>();
    EXPECT_EQ(contabilita.oiLoadOk(), 1);
    EXPECT_TRUE(contabilita.Stato().msLottiCausaliNoMovCar.isEmpty());
    EXPECT_FALSE(menu.Chiamate(QStringLiteral("LeggiPar")).join(u' ').contains(QStringLiteral("LottiCausali")));
}

// A list that cannot be read fails the load: the menu shows the error after
// the dialog's caption and a line break, the program is told to close, and
// the dialog unloads without ending a job it never started.
TEST_P(FrmUnLockTest, UnCaricamentoFallitoSiSegnalaAlMenuEChiudeIlProgramma)
{
    for (const bool fatture : {true, false}) {
        SCOPED_TRACE(fatture ? "fatture" : "ddt");
        Esegui(QStringLiteral("ALTER TABLE LockGest RENAME TO LockGestAltrove"));
        gbChiusuraInCorso = false;
        menu.chiamate.clear();
        menu.registra = true;
        FrmUnLock& form = fatture ? static_cast<FrmUnLock&>(ApriDialogo<FrmUnLockFat>())
                                  : static_cast<FrmUnLock&>(ApriDialogo<FrmUnLockDdt>());
        EXPECT_EQ(form.oiLoadOk(), -1);
        EXPECT_TRUE(gbChiusuraInCorso);
        const QStringList segnalazioni = menu.Chiamate(QStringLiteral("EseguiFunzione"));
        ASSERT_EQ(segnalazioni.size(), 1);
        const QString prefisso = QStringLiteral("EseguiFunzione|MsgBox|Tutti|") + form.windowTitle() + "\r\n";
        EXPECT_TRUE(form.windowTitle().startsWith(fatture ? "Ripristino da interruzione in elaborazione Fatture "
                                                          : "Ripristino da interruzioni in elaborazione Ddt"));
        EXPECT_TRUE(segnalazioni.first().startsWith(prefisso)) << segnalazioni.first().toStdString();
        EXPECT_TRUE(segnalazioni.first().contains(QStringLiteral("LockGest"), Qt::CaseInsensitive))
            << segnalazioni.first().toStdString();
        EXPECT_TRUE(form.Scarica());
        EXPECT_TRUE(chiuse.isEmpty());
        ChiudiDialogo();
        Esegui(QStringLiteral("ALTER TABLE LockGestAltrove RENAME TO LockGest"));
    }
}

ISTANZIA_SU_MOTORE(FrmUnLockTest);
ISTANZIA_SU_MOTORE(FrmUnLockInRete);

}  // namespace
