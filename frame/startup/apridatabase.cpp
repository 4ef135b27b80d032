#include "frame/startup/apridatabase.h"

#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/db/connessioneodbc.h"
#include "frame/launch/chiusura.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "frame/startup/cercaini.h"
#include "frame/startup/frmconn.h"
#include "frame/startup/globaliavvio.h"
#include "frame/upgrade/riparaazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/inifile.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kParametriGenerali = QStringLiteral("Parametri Generali");
// The most company INI files the start-up list offers to choose from.
constexpr int kMassimoIni = 999;

// A number as the suite writes it in its messages: a blank in the sign
// position when it is not negative.
QString ConSegno(long n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QVariant Parametro(const QString& chiave)
{
    return ggMenuClient->LeggiPar(chiave, QString());
}

void ImpostaCredenzialiSql(DbAzienda& db)
{
    db.ImpostaProprieta(QStringLiteral("DbSqlPubUID"), 12, Parametro(QStringLiteral("SqlLogin")));
    db.ImpostaProprieta(QStringLiteral("DbSqlPubPWD"), 12, Parametro(QStringLiteral("SqlPwd")));
}

bool OrigineOdbc(const QString& nomeDb)
{
    return IsOdbc(nomeDb) && !nomeDb.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive);
}

int Interrompi(const QString& messaggio)
{
    MsgBox(messaggio, MbOk, IconaCritica);
    FineProgramma(true);
    return -1;
}

// The company INI: chosen by the user from the list of the suite INI, else
// the one of "Parametri Generali"; empty (after the message) when none.
std::optional<QString> ScegliIniAzienda()
{
    const IniFile ini(UtilComuni::PercorsoLocale(gsIniFile));
    int numero = ini.ValoreIntero(kParametriGenerali, QStringLiteral("NumIni"), 0);
    if (numero > kMassimoIni) {
        Interrompi(QStringLiteral("Il parametro NumIni della sezione \"Parametri Generali\" vale ")
                   + QString::number(numero) + QStringLiteral(": i file INI in elenco possono essere al massimo ")
                   + QString::number(kMassimoIni) + QStringLiteral(".\nCorreggere e rieseguire il programma."));
        return std::nullopt;
    }
    // The list is read from the file once, up to its first missing entry.
    QStringList elenco;
    for (int i = 1; i <= numero; ++i) {
        const std::optional<QString> valore =
            ini.Valore(QStringLiteral("Lista File Ini"), QStringLiteral("OrdIniDBase") + QString::number(i));
        if (!valore) break;
        elenco << *valore;
    }
    numero = static_cast<int>(elenco.size());
    QString nome;
    int scelta = 0;
    if (numero > 0) {
        QString prompt = QStringLiteral("Numero di ini scelto") + kCrLf + QStringLiteral("(da 0 a ") + ConSegno(numero)
                         + QLatin1Char(')');
        for (int i = 1; i <= numero; ++i) prompt += kCrLf + ConSegno(i) + QStringLiteral(" -> ") + elenco.at(i - 1);
        const QString risposta = InputBox(prompt, QStringLiteral("Scelta dell'INI"), QStringLiteral("0"));
        try {
            scelta = UtilComuni::ConvIntero(risposta);
        } catch (const ErroreRuntime&) {
            scelta = 0;  // a number out of range chooses nothing, as a text does
        }
        if (scelta > 0
            && UtilComuni::LeggiIniFile(QStringLiteral("Lista File Ini"),
                                        QStringLiteral("OrdIniDBase") + QString::number(scelta), QString(), nome,
                                        gsIniFile)
                   == 0)
            scelta = 0;
    }
    if (scelta == 0
        && UtilComuni::LeggiIniFile(kParametriGenerali, QStringLiteral("OrdIniDBase"), QString(), nome, gsIniFile)
               == 0) {
        Interrompi(
            QStringLiteral("File di inizializzazione non trovato\no con informazioni non corrette.\n"
                           "Correggere e rieseguire il programma."));
        return std::nullopt;
    }
    return nome;
}

// The repair of the company file the user asked for: true when it was
// repaired. It runs only with the file to itself; otherwise it says who has
// the file open (and leaves it untouched).
bool Ripara()
{
    try {
        return RiparaAzienda(gsNomeDBAzie) == 0;
    } catch (const ErroreRuntime& e) {
        MsgBox(e.descrizione(), MbOk, IconaCritica);
        return false;
    }
}

// Runs a step of the connection; errors other than those of the open itself
// are reported here. False when the program must stop.
bool PassoConnessione(const std::function<void()>& passo)
{
    for (;;) {
        try {
            passo();
            return true;
        } catch (const ErroreRuntime& e) {
            if (UtilComuni::NumeroErrore(e.numero()) == 3343) {
                const int risposta = MsgBox(QStringLiteral("Errore nell'apertura del database ") + gsNomeDBAzie + kCrLf
                                                + QStringLiteral("Vuoi tentare di recuperarlo"),
                                            MbOkAnnulla, IconaDomanda);
                if (risposta == RispOk && Ripara()) continue;
                FineProgramma(true);
                return false;
            }
            Interrompi(QStringLiteral("Errore ") + ConSegno(e.numero())
                       + QStringLiteral(" nell'apertura del database.\n") + QStringLiteral("Correggere e riprovare. (")
                       + e.descrizione() + QStringLiteral(") "));
            return false;
        }
    }
}

}  // namespace

int ApriDatabase(const QString& nomeIni, DbAzienda& db, QString& nomeConn, const QString& fileInstallazione)
{
    gsPwdDbAzie = LeggiPassword(QStringLiteral("PwdDbAzie")).toString();
    gsSepDec = UtilComuni::SeparatoreDecimale();
    if (UtilComuni::Vuoto(gsIniFile)) {
        const QString trovato = CercaIniPrincipale(UtilComuni::OpzioneComando(gsRigaComando, QStringLiteral("I")),
                                                   fileInstallazione, nomeIni, QCoreApplication::applicationDirPath());
        if (trovato.isEmpty())
            return Interrompi(QStringLiteral("File ini non trovato") + kCrLf
                              + QStringLiteral("Sistemare e rieseguire"));
        gsIniFile = trovato;
    }

    // Every pass completes the name as the menu gave it, so that asking again
    // does not put the drive and folder in front twice.
    const QString nomeDbMenu = gsNomeDBAzie;
    for (;;) {
        const std::optional<QString> iniAzienda = ScegliIniAzienda();
        if (!iniAzienda) return -1;
        gsIniFile2 = *iniAzienda;
        QString visParam;
        UtilComuni::LeggiIniFile(kParametriGenerali, QStringLiteral("VisParam"), QString(), visParam, gsIniFile);
        QString drive;
        QString cartella;
        LeggiIni(QStringLiteral("Connessioni"), QStringLiteral("DriveDB"), QString(), drive);
        LeggiIni(QStringLiteral("Base"), QStringLiteral("DirDB"), QString(), cartella);
        gsNomeDBAzie = IsFileDsn(nomeDbMenu) ? UtilComuni::UnisciPercorso(nomeDbMenu, drive, cartella) : nomeDbMenu;
        gsConnectDBAzie.clear();
        LeggiIni(QStringLiteral("Connessioni"), QStringLiteral("Connect"), QString(), gsConnectDBAzie);
        // "Rollback" keeps a company file on the rollback journal (a share the program does not see as one).
        QString giornale;
        LeggiIni(QStringLiteral("Connessioni"), QStringLiteral("GiornaleSqlite"), QString(), giornale);
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, giornale);

        const QString vis = visParam.toUpper();
        if (vis != QLatin1String("TUTTO") && vis != QLatin1String("DB1")) break;
        const int risposta = MsgBox(QStringLiteral("Parametri letti:") + kCrLf + QStringLiteral("File dei parametri: ")
                                        + gsIniFile2 + kCrLf + QStringLiteral("Database: ") + gsNomeDBAzie + kCrLf
                                        + QStringLiteral("Tipo Connessione: ") + gsConnectDBAzie + kCrLf,
                                    MbSiNoAnnulla, IconaDomanda);
        if (risposta == RispSi) break;
        if (risposta != RispNo) {
            FineProgramma(true);
            return -1;
        }
    }

    // Keys in a repeated section are read by no program of the suite: said
    // before the company opens, since they may be about how it opens.
    const QString sezioniRipetute = AvvisoSezioniRipetute({gsIniFile, gsIniFile2});
    if (!sezioniRipetute.isEmpty()) MsgBox(sezioniRipetute, MbOk, IconaAvviso);

    const bool aperto = PassoConnessione([&] {
                            FrmConn* splash = SplashConnessione() ? SplashConnessione() : MostraVersione(true, true);
                            if (splash) {
                                splash->show();
                                splash->setWindowTitle(QStringLiteral("Connessione primaria al database"));
                                splash->repaint();
                            }
                            nomeConn = ChiediPassword(db, gsNomeDBAzie, gsPwdDbAzie, gsConnectDBAzie);
                        })
                        && PassoConnessione([] {
                               gsAccMenuPwd = LeggiPassword(QStringLiteral("AccMenuPwd")).toString();
                               if (!gsAccMenuPwd.isEmpty()) gsPwdDbMenu = QStringLiteral(";pwd=") + gsAccMenuPwd;
                           });
    return aperto ? 0 : -1;
}

QString ChiediPassword(DbAzienda& db, const QString& nomeDb, const QString& password, const QString& connect)
{
    if (OrigineOdbc(nomeDb)) {
        if (UtilComuni::Vuoto(db.Proprieta(QStringLiteral("DbSqlPubPWD"), 12))) {
            if (UtilComuni::Vuoto(Parametro(QStringLiteral("SqlLogin")))) Parametro(QStringLiteral("ChiediPwdSql"));
            ImpostaCredenzialiSql(db);
        }
    } else {
        db.ImpostaProprieta(QStringLiteral("DbAccPWD"), 12, password);
    }
    for (;;) {
        try {
            return db.ApriConnessione(nomeDb, 0, false, false, connect.trimmed().isEmpty() ? QString() : connect);
        } catch (const ErroreRuntime& e) {
            const long numero = UtilComuni::NumeroErrore(e.numero());
            if (numero == 3059 && OrigineOdbc(nomeDb)) {
                RichiestaMsgCom domanda;
                domanda.psLabel = QStringLiteral("Utente o password non validi per SQL");
                domanda.psCom1 = QStringLiteral("&Riprovare");
                domanda.pvCom2 = QStringLiteral("&Annulla");
                if (msgCom(domanda) != 1) return QString();
                Parametro(QStringLiteral("ChiediPwdSql"));
                ImpostaCredenzialiSql(db);
                continue;
            }
            if (numero == 3031) {
                RichiestaMsgCom avviso;
                avviso.psLabel = QStringLiteral("Password non valida per questo database");
                msgCom(avviso);
                return QStringLiteral("Err: 3031");
            }
            MsgErrfrm(e);
            return QStringLiteral("Err: ") + QString::number(numero);
        }
    }
}

QVariant LeggiPassword(const QString& chiave)
{
    return Parametro(chiave);
}
