#include "frame/startup/avvio.h"

#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/forms/attesascrittura.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/risvid.h"
#include "frame/launch/chiusura.h"
#include "frame/launch/frmprincipale.h"
#include "frame/launch/lanciaform.h"
#include "frame/menulink/scmenucomandiclie.h"
#include "frame/menulink/scvelutilprg.h"
#include "frame/messages/msgcom.h"
#include "frame/startup/apridatabase.h"
#include "frame/startup/frmconn.h"
#include "frame/startup/globaliavvio.h"
#include "frame/startup/inizializza.h"
#include "frame/startup/opzioniavvio.h"
#include "frame/startup/parametriavvio.h"
#include "frame/startup/sorveglianzaazienda.h"
#include "frame/upgrade/pezziazienda.h"
#include "platform/data/attesaoccupato.h"
#include "platform/data/connessione.h"
#include "platform/data/dbazienda.h"
#include "platform/data/processopresente.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "platform/menusocket/menuclientsocket.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace {

const QString kCrLfAvvio = QStringLiteral("\r\n");

struct OggettiAvvio {
    std::unique_ptr<ScMenuComandiClie> menuComandi;
    std::unique_ptr<DbAzienda> db;
    std::unique_ptr<SorveglianzaAzienda> sorveglianza;
    std::unique_ptr<ScVelUtilPrg> utilPrg;
};

OggettiAvvio& Oggetti()
{
    static OggettiAvvio oggetti;
    return oggetti;
}

void MessaggioAvvio(const QString& testo)
{
    RichiestaMsgCom richiesta;
    richiesta.psLabel = testo;
    msgCom(richiesta);
}

// A factor outside the range the windows can be drawn with takes the key's
// default, and is listed in `scartati` to be told to the user.
double FattoreIni(const QString& chiave, const QString& predefinito, QStringList& scartati)
{
    QString valore;
    LeggiIni(QStringLiteral("Risoluzione Video"), chiave, predefinito, valore);
    return FattoreAmmesso(chiave, UtilComuni::ConvDouble(valore), valore, UtilComuni::ConvDouble(predefinito),
                          scartati);
}

// "VersMenu" as a number; missing or not numeric reads as 0.
double VersioneMenu()
{
    try {
        return UtilComuni::ConvDouble(ggMenuClient->LeggiPar(QStringLiteral("VersMenu"), QString()));
    } catch (const ErroreRuntime& e) {
        if (e.numero() != 13) throw;
        return 0;
    }
}

// The program lives for its menu: once the link breaks, nothing more is
// started and the program closes (a job at work finishes its unit first,
// since the close runs from the event loop).
void CollegamentoInterrotto(const QString& motivo)
{
    QTextStream(stderr) << "cardello: " << motivo << ": il programma termina" << Qt::endl;
    if (ggFrmPrincipale) ChiudiProgramma(false);
}

bool CollegaMenu(const OpzioniAvvio& opzioni)
{
    try {
        auto client = std::make_unique<MenuClientSocket>();
        client->ImpostaAllaRottura(&CollegamentoInterrotto);
        Oggetti().menuComandi = std::make_unique<ScMenuComandiClie>(std::move(client));
        ggMenuComandi = Oggetti().menuComandi.get();
        ggMenuClient = ggMenuComandi->ogMenuClient();
        ggMenuClient->Connetti(opzioni.idMenu, opzioni.chiavePrg, opzioni.chiaveSecPrg);
        QVariant nessuno;
        gsProcCorr =
            ggMenuClient->EseguiFunzione(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti"), nessuno).toString();
        return true;
    } catch (const ErroreRuntime&) {
        MessaggioAvvio(QStringLiteral("Il menu principale non è in esecuzione") + kCrLfAvvio
                       + QStringLiteral("Questo programma non può essere eseguito autonomamente"));
        return false;
    }
}

bool LeggiInfoLancio()
{
    try {
        gsFileHelp =
            UtilComuni::OpzioneComando(ggMenuClient->InfoLancioCorrente().osParam, QStringLiteral("H")).trimmed();
        return true;
    } catch (const ErroreRuntime&) {
        MessaggioAvvio(QStringLiteral("Problemi col collegamento col menù") + kCrLfAvvio
                       + QStringLiteral("Forse questo programma non è stato lanciato correttamente"));
        return false;
    }
}

void CreaDecodificatore(double fattoreHelp)
{
    Oggetti().utilPrg = std::make_unique<ScVelUtilPrg>(std::make_unique<VelAiutoDecodDb>());
    ggUtilPrg = Oggetti().utilPrg.get();
    ggAiutoDecod = ggUtilPrg->ogVelAiuti();
    // The lookup window takes the help factor when it is built; a scaling
    // that fails leaves it as designed.
    try {
        double fattore = fattoreHelp;
        AdattaFormRisVid(ggAiutoDecod->Form(), false, fattore);
    } catch (const ErroreRuntime&) {
        // The window keeps its design size.
    }
    ggAiutoDecod->Inizializza(ggFrmPrincipale, ggMenuClient, ggDb->Database(gsNomeConn), ggDb->DialettoConn(gsNomeConn),
                              glColSfondo, glColErrore, gsTipoPrg, gsFormatoData);
    RegistraForm(ggAiutoDecod->Form());
    const QString spostamento =
        LeggiParametro(QStringLiteral("Help"), QStringLiteral("HlpSpost"), QVariant(QString())).toString();
    if (!spostamento.isEmpty()) {
        ggAiutoDecod->ParametroDecod(QStringLiteral("obLockSpostaCurs"), 12, true);
        ggAiutoDecod->ParametroDecod(QStringLiteral("oiSpostaCurs"), 12, UtilComuni::ConvIntero(spostamento));
    }
}

// A company made by an earlier version is told, at every start, what it
// lacks and the command that adds it: two catalogue reads.
void AvvisaPezziMancanti()
{
    const Dialetto dialetto = ggDb->DialettoConn(gsNomeConn);
    const QList<PezzoAzienda> mancanti = PezziMancanti(ggDb->Database(gsNomeConn), dialetto);
    if (mancanti.isEmpty()) return;
    MessaggioAvvio(AvvisoPezziMancanti(mancanti, dialetto == Dialetto::Sqlite ? gsNomeDBAzie : QString()));
}

// Steps 6 to 17; false when the program must close without a message.
bool AvviaDatabaseELavoro(long segmento, const OpzioniAvvio& opzioni)
{
    gsIniFile = ggMenuClient->FileIni();
    MostraVersione(true, true);
    gsNomeDBAzie = ggMenuClient->LeggiPar(QStringLiteral("NomeDBAzie"), QString()).toString();
    gsConnectDBAzie = ggMenuClient->LeggiPar(QStringLiteral("ConnectDBAzie"), QString()).toString();

    // Who works here, written in the presence entry from the company's opening
    // on, so that a refusal this program causes elsewhere names them.
    ImpostaUtenteEPostazione(ggMenuClient->Utente(), ggMenuClient->IdPostazione());
    Oggetti().db = std::make_unique<DbAzienda>();
    ggDb = Oggetti().db.get();
    if (ApriDatabase(QStringLiteral("velmar.ini"), *ggDb, gsNomeConn, QStringLiteral("C:\\VelmarInst.ini")) != 0)
        return false;
    if (UtilComuni::Vuoto(gsNomeConn) || gsNomeConn.left(4).compare(QLatin1String("Err:"), Qt::CaseInsensitive) == 0)
        return false;
    UtilComuni::ImpostaDialetto(ggDb->DialettoConn(gsNomeConn));
    Oggetti().sorveglianza = std::make_unique<SorveglianzaAzienda>(*ggDb, gsNomeConn);

    InizializzaProgramma();

    int larghezza = 0;
    int altezza = 0;
    QStringList scartati;
    const double generale = FattoreIni(QStringLiteral("Generale"), QStringLiteral("0"), scartati);
    const double persBase = FattoreIni(QStringLiteral("PersBase"), QStringLiteral("0"), scartati);
    const double msgCom = FattoreIni(QStringLiteral("MsgCom"), QStringLiteral("-2"), scartati);
    const double help = FattoreIni(QStringLiteral("Help"), QStringLiteral("-2"), scartati);
    if (!scartati.isEmpty())
        MessaggioAvvio(QStringLiteral("Fattori di scala della sezione \"Risoluzione Video\" fuori dai valori ammessi "
                                      "(da 0,5 a 4, cioè dal 50% al 400%): ")
                       + scartati.join(QStringLiteral(", ")) + QStringLiteral(". Si usano i valori predefiniti."));
    const FattoriRisVid f =
        CalcolaFattoriRisVid(generale, persBase, msgCom, help, FattoreRisoluzione(larghezza, altezza));
    gdRisVidGenerale = f.generale;
    gdRisVidBase = f.base;
    gdRisVidMsgCom = f.msgCom;

    CreaDecodificatore(f.help);

    QVariant seg;
    if (VersioneMenu() >= 1.07) {
        seg = QVariantList{static_cast<qlonglong>(segmento), gsProcCorr};
        gsProcCorr = ggMenuClient->EseguiFunzione(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), seg).toString();
    } else {
        seg = static_cast<qlonglong>(segmento);
        ggMenuClient->EseguiFunzione(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), seg);
    }
    LeggiIni(QStringLiteral("Parametri Generali"), QStringLiteral("BeepCome"), QString(), gsBeepCome);
    gsDataMinima =
        LeggiParametro(QStringLiteral("Tutti"), QStringLiteral("DataMinima"), QVariant(QStringLiteral("01/01/1900")))
            .toString();

    AvvisaPezziMancanti();
    const InfoLancio info = ggMenuClient->InfoLancioCorrente();
    LanciaForm(opzioni.lavoro, true, gsKeySecPrg, info.osChiLancia, info.osKeySecLancia, info.osParamLancia);
    return true;
}

void GestoreC(const ErroreRuntime& e)
{
    if (e.numero() == UtilComuni::NumeroErrore(5)) {
        MsgBox(QStringLiteral("Il menu principale non è in esecuzione") + kCrLfAvvio
                   + QStringLiteral("Questo programma non può essere eseguito autonomamente"),
               MbOk, IconaCritica);
    } else if (e.numero() == UtilComuni::NumeroErrore(7)) {
        MsgBox(
            QStringLiteral("Memoria esaurita") + kCrLfAvvio + QStringLiteral("Chiudere qualche programma e riprovare"),
            MbOk, IconaCritica);
    } else {
        MsgBox(QStringLiteral("Errore (") + QString::number(UtilComuni::NumeroErrore(e.numero()))
                   + QStringLiteral("): ") + e.descrizione() + kCrLfAvvio
                   + QStringLiteral("Probabilmente il menù non è stato avviato correttamente"),
               MbOk, IconaNessuna);
    }
}

// Steps 18 to 20: the menu database of the exports, handed to the decoder;
// a missing key only gives its message.
void PassaDbMenu()
{
    gsPathDbMenu.clear();
    if (LeggiIni(QStringLiteral("Menu"), QStringLiteral("NomeDB"), QString(), gsPathDbMenu) == 0)
        MsgBox(QStringLiteral("File di inizializzazioni: \n") + gsIniFile + QStringLiteral("\n non trovato ")
                   + QStringLiteral(" o con informazioni non corrette.\nCorreggere e rieseguire il programma."),
               MbOk, IconaCritica);
    if (gsPathDbMenu.mid(1, 1) != QLatin1String(":") && !gsPathDbMenu.startsWith(QLatin1String("\\\\"))) {
        LeggiIni(QStringLiteral("Menu"), QStringLiteral("DriveDB"), QString(), gsDriveDbMenu);
        gsPathDbMenu = gsDriveDbMenu + gsPathDbMenu;
    } else {
        gsDriveDbMenu.clear();
    }
    if (ggAiutoDecod) ggAiutoDecod->ParametroDecod(QStringLiteral("PathDbMenu"), 12, gsPathDbMenu);
}

}  // namespace

bool AvvioProgramma(long segmento)
{
    gsTipoPrg = QStringLiteral("p");
    gbSuona = false;
    gsMotivoNonChiuso.clear();

    gsRigaComando = RigaComando(QCoreApplication::arguments());
    const OpzioniAvvio opzioni = LeggiOpzioniAvvio(gsRigaComando);
    gsIdMenu = opzioni.idMenu;
    gsKeyPrg = opzioni.chiavePrg;
    gsKeySecPrg = opzioni.chiaveSecPrg;

    // A statement that waits for another program's write says so in the
    // progress window, whose stop button gives the wait up.
    ImpostaAvvisoAttesaScrittura(&AvvisaAttesaScrittura);
    ImpostaRinunciaAttesaScrittura(&AttesaScritturaInterrotta);

    // The close unloads the main form; RilasciaOggettiAvvio deletes one left loaded.
    ggFrmPrincipale = new FrmPrincipale;
    RegistraForm(ggFrmPrincipale);

    bool avviato = false;
    try {
        avviato = CollegaMenu(opzioni) && LeggiInfoLancio() && AvviaDatabaseELavoro(segmento, opzioni);
    } catch (const ErroreRuntime& e) {
        // Closed meanwhile by the menu (its FINE served while the start-up
        // waited for an answer): the link went with the close, and the
        // program ended as asked.
        if (!ProgrammaChiuso()) GestoreC(e);
    }
    if (avviato) return true;
    if (ProgrammaChiuso()) return false;
    SegnaFineConErrore();
    ChiudiSubito();
    return false;
}

void Main()
{
    // A start-up that failed has said why: the menu database is not looked for.
    if (!AvvioProgramma(40)) return;
    try {
        PassaDbMenu();
    } catch (const ErroreRuntime&) {
        // The menu database only serves two exports; they report its absence.
    }
}

void RilasciaOggettiAvvio()
{
    OggettiAvvio& o = Oggetti();
    ggAiutoDecod = nullptr;
    ggUtilPrg = nullptr;
    o.utilPrg.reset();
    ggDbDao.reset();
    ggDb = nullptr;
    o.sorveglianza.reset();
    o.db.reset();
    ggMenuClient = nullptr;
    ggMenuComandi = nullptr;
    o.menuComandi.reset();
    delete ggFrmPrincipale;
    ggFrmPrincipale = nullptr;
}
