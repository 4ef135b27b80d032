#include "frame/core/globali.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "jobs/ddtexchange/dialogs/frmscarddt.h"
#include "jobs/exports/generico/dialogs/frmscamofat.h"
#include "jobs/exports/passepartout/dialogs/frmscamofapass.h"
#include "jobs/exports/pragma/dialogs/frmscamofapragma.h"
#include "jobs/exports/teamsystem/dialogs/frmscamofateams.h"
#include "jobs/exports/trasffat/dialogs/frmtrasffat.h"
#include "jobs/exports/zucchetti/dialogs/frmzucchetti.h"
#include "jobs/purge/dialogs/frmcancddt.h"
#include "jobs/purge/dialogs/frmcancfat.h"
#include "jobs/purge/dialogs/frmcancfatpass.h"
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/dialogoprova.h"
#include "tests/support/fileprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every job dialog with date or number fields, on an empty company: an
// impossible value typed into a field, and "&Ok" pressed with Alt+O while the
// field still has the focus (its check on leaving it has not run). The dialog
// answers with its own message, the focus stays where the user can mend the
// value, and nothing is written.
class DatiImpossibiliTest : public ::testing::Test, protected DialogoProva {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        QSqlDatabase db = prova.Db().Database(prova.Conn());
        const Dialetto dialetto = prova.Db().DialettoConn(prova.Conn());
        ApplicaSchemaAzienda(db, dialetto);
        azienda.emplace(prova);
        gsIniFile =
            ScriviFileProva(cartella.filePath("velmar.ini"), "[Connessioni]\r\nDriveDB=" + cartella.path().toUtf8()
                                                                 + "\r\n[Base]\r\nDirCarica=/\r\nDirDB=/\r\n");
        gtDataLavoro = QDate(2025, 3, 31);
        menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
        ggMenuClient = &menu;
        decoder.Inizializza(nullptr, &menu, db, dialetto, 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        ggAiutoDecod = &decoder;
    }
    void TearDown() override
    {
        ChiudiDialogo();
        ggAiutoDecod = nullptr;
        ggMenuClient = nullptr;
        azienda.reset();
        gsIniFile.clear();
    }

    // Types into the field without leaving it, presses Alt+O as the user does
    // to press "&Ok", and waits for the button's click.
    void ScriviEOkDaTastiera(int indice, const QString& testo)
    {
        QLineEdit* campo = Txt(indice);
        ASSERT_NE(campo, nullptr) << indice;
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(250);
    }

    QStringList File() const { return QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden); }

    void Crea(const QString& n)
    {
        if (n == "frmScaMoFat") CreaDialogo<FrmScaMoFat>();
        if (n == "frmScaMoFaTeamS") CreaDialogo<FrmScaMoFaTeamS>();
        if (n == "frmScaMoFaPragma") CreaDialogo<FrmScaMoFaPragma>();
        if (n == "frmTrasfFat") CreaDialogo<FrmTrasfFat>();
        if (n == "frmScaMoFaZucchetti") CreaDialogo<FrmScaMoFaZucchetti>();
        if (n == "frmScaMoFaZucc_2016") CreaDialogo<FrmScaMoFaZucc2016>();
        if (n == "frmScaMoFaPass") CreaDialogo<FrmScaMoFaPass>();
        if (n == "frmCancFat") CreaDialogo<FrmCancFat>();
        if (n == "frmCancDdt") CreaDialogo<FrmCancDdt>();
        if (n == "frmCancFatPass") CreaDialogo<FrmCancFatPass>();
        if (n == "frmRicalcPrezDdtFat") CreaDialogo<FrmRicalcPrezDdtFat>();
        if (n == "frmScarDDt") CreaDialogo<FrmScarDdt>();
    }

    DatabaseProva prova{Motore::Sqlite};
    std::optional<AziendaInstallata> azienda;
    QTemporaryDir cartella;
    MenuProva menu;
    VelAiutoDecodDb decoder;
};

struct CasoImpossibile {
    const char* dialogo;
    std::function<void()> prepara;  // fills the other fields the checks ask for first
    int campo;
    const char* testo;
    const char* messaggio;
    bool conferma = false;  // the dialog asks to confirm before its checks of the fields: "&Ok"
};

TEST_F(DatiImpossibiliTest, DateENumeriImpossibiliConOkDaTastieraInOgniDialogo)
{
    const auto riestrazione = [this](int dal, int al) {
        return [this, dal, al] {
            Controllo<QComboBox>(QStringLiteral("cobTipoEstra"))->setCurrentIndex(1);
            Scrivi(20, QStringLiteral("A"));
            if (dal) Scrivi(30, QString::number(dal));
            if (al) Scrivi(40, QString::number(al));
        };
    };
    const auto nulla = [] {};
    const auto spedizione = [this] { Scrivi(80, QStringLiteral("3")); };
    const auto spedizioneAgo = [this] {
        Scrivi(80, QStringLiteral("3"));
        Scrivi(95, QStringLiteral("AB"));
    };
    const auto dataSpedizione = [this] { Scrivi(90, QStringLiteral("03/03/2025")); };
    const QList<CasoImpossibile> casi = {
        {"frmScaMoFat", nulla, 10, "31/02/2025", "La data 31/02/2025 non esiste: febbraio 2025 ha 28 giorni"},
        {"frmScaMoFat", nulla, 10, "32/13/2025", "La data 32/13/2025 non esiste: il mese va da 1 a 12"},
        {"frmScaMoFat", riestrazione(0, 0), 30, "99999999999", "Numero Documento obbligatorio"},
        {"frmScaMoFat", riestrazione(1, 2), 60, "29/02/2023", "La data è obbligatoria"},
        {"frmScaMoFaTeamS", nulla, 10, "00/00/0000", "La data 00/00/0000 non esiste: il mese va da 1 a 12"},
        {"frmScaMoFaPragma", nulla, 10, "1/2/3/4", "La data 1/2/3/4 non è valida: scriverla come gg/mm/aaaa"},
        {"frmTrasfFat", nulla, 10, "31/04/2025", "La data 31/04/2025 non esiste: aprile 2025 ha 30 giorni"},
        {"frmTrasfFat", riestrazione(1, 0), 40, "abc", "Numero Documento obbligatorio"},
        {"frmScaMoFaZucchetti", spedizione, 90, "30/02/2025",
         "La data 30/02/2025 non esiste: febbraio 2025 ha 28 giorni"},
        {"frmScaMoFaZucchetti", dataSpedizione, 80, "12a", "Dato Errato"},
        {"frmScaMoFaZucchetti", dataSpedizione, 80, "99999999999999999999",
         "Il numero spedizione deve essere compreso fra 1 e 99"},
        {"frmScaMoFaZucc_2016", spedizioneAgo, 90, "31/11/2025",
         "La data 31/11/2025 non esiste: novembre 2025 ha 30 giorni"},
        {"frmScaMoFaPass", nulla, 45, "31/02/2025", "La data 31/02/2025 non esiste: febbraio 2025 ha 28 giorni"},
        {"frmCancFat", nulla, 10, "31/02/2025", "Data Errata", true},
        {"frmCancFat", nulla, 30, "99999999999", "Numero Errato: inserire un numero intero", true},
        {"frmCancFat", nulla, 110, "2O24", "Numero Errato: inserire un numero intero"},
        {"frmCancDdt", nulla, 50, "30/02/2024", "Data Errata", true},
        {"frmCancFatPass", nulla, 20, "31/09/2024", "Data Errata", true},
        {"frmRicalcPrezDdtFat", nulla, 10, "31/02/2025", "Errore in un campo"},
        {"frmRicalcPrezDdtFat", nulla, 5, "20x5", "Errore nel campo 'Anno'"},
        {"frmRicalcPrezDdtFat", nulla, 30, "99999999999", "Inserire anche l'anno di riferimento"},
        {"frmRicalcPrezDdtFat", nulla, 20, "31/06/2025", "Errore in un campo"},
        {"frmScarDDt", nulla, 20, "31/02/2025", "La data 31/02/2025 non esiste: febbraio 2025 ha 28 giorni"},
    };
    for (const CasoImpossibile& caso : casi) {
        SCOPED_TRACE(std::string(caso.dialogo) + " txt(" + std::to_string(caso.campo) + ") " + caso.testo);
        ChiudiDialogo();
        Crea(QString::fromLatin1(caso.dialogo));
        Apri();
        caso.prepara();
        MessaggiScriptati msg;
        if (caso.conferma) msg.Rispondi(1);
        ScriviEOkDaTastiera(caso.campo, QString::fromUtf8(caso.testo));
        // The dialog's own message (after the questions it asks first, if any), and no run-time error.
        EXPECT_TRUE(msg.Testi().contains(QString::fromUtf8(caso.messaggio))) << msg.Testi().join(u'|').toStdString();
        for (const QString& testo : msg.Testi()) EXPECT_FALSE(testo.startsWith(QStringLiteral("Errore(")));
        EXPECT_TRUE(chiuse.isEmpty());
        EXPECT_EQ(File(), QStringList({"velmar.ini"}));
    }
}

}  // namespace
