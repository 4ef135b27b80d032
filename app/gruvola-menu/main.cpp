/*
 * Starts the program in an order that matters: the Qt platform is chosen before QApplication
 * exists, the steps are taken out before the option parser sees the other arguments, and the
 * settings are checked before the menu opens its store and listens. The steps then run inside the
 * event loop through EseguiSenzaFinestra, with or without a window. Exit code 2 marks arguments
 * that main itself refuses, 1 a menu that cannot start or, without a window, a failed step.
 */
#include "app/gruvola-menu/azioni.h"
#include "app/gruvola-menu/finestramenu.h"
#include "app/gruvola-menu/menusostitutivo.h"
#include "app/gruvola-menu/senzafinestra.h"
#include "platform/util/cartellaruntimeprovvisoria.h"
#include "platform/util/errore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>

namespace {

// Judges by the environment alone, as no QApplication exists yet. A display that is named but
// cannot be reached is found out later, from the platform that Qt really loaded.
bool SchermoDisponibile()
{
    // An explicit platform wins over the display variables: "offscreen" means no screen even with
    // DISPLAY set, "xcb" means a screen.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The window system of the screen, with the headless one as the last choice:
// a display that cannot be reached then gives a menu without window instead
// of stopping the program.
void ScegliPiattaforma()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    // Qt tries the names from left to right. The variable must be set before QApplication is
    // built, as the platform is loaded there.
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb;offscreen" : "wayland;xcb;offscreen");
}

// The step options are declared although LeggiAzioni has already taken the steps out, so that
// --help lists them with the others.
void Opzioni(QCommandLineParser& p)
{
    p.setApplicationDescription(QStringLiteral(
        "Menu principale sostitutivo: custodisce i parametri, lancia cardello per un lavoro e gli invia i comandi.\n"
        "I passi (--imposta, --lancia, --attendi-form, --comando, --attendi-fine) si eseguono nell'ordine dati;\n"
        "senza finestra il menu esce dopo l'ultimo, con la finestra resta aperto."));
    p.addHelpOption();
    p.addOption({QStringLiteral("imposta"), QStringLiteral("Passo: imposta un parametro del menu."),
                 QStringLiteral("CHIAVE=VALORE")});
    p.addOption(
        {QStringLiteral("lancia"), QStringLiteral("Passo: lancia cardello per il lavoro."), QStringLiteral("LAVORO")});
    p.addOption({QStringLiteral("attendi-form"),
                 QStringLiteral("Passo: attende che il programma dell'ultimo lancio apra la finestra."),
                 QStringLiteral("NOME")});
    p.addOption({QStringLiteral("comando"),
                 QStringLiteral("Passo: invia un comando al programma dell'ultimo lancio (PARAMETRO [a,b,...] = "
                                "matrice), per esempio esiste, fine, rispondi=[&Ok,Ignora], premi=comOk."),
                 QStringLiteral("PAROLA[=PARAMETRO]")});
    p.addOption({QStringLiteral("attendi-fine"),
                 QStringLiteral("Passo: attende che il programma dell'ultimo lancio termini.")});
    p.addOption({QStringLiteral("dettagli"),
                 QStringLiteral("Stampa anche le richieste e le risposte del collegamento con i programmi.")});
    p.addOption({QStringLiteral("db"), QStringLiteral("Database del menu (SQLite)."), QStringLiteral("file")});
    p.addOption({QStringLiteral("ini"), QStringLiteral("File INI della suite comunicato ai programmi."),
                 QStringLiteral("file")});
    p.addOption({QStringLiteral("id"), QStringLiteral("Identificativo del menu."), QStringLiteral("id")});
    p.addOption({QStringLiteral("programma"), QStringLiteral("Eseguibile di cardello."), QStringLiteral("percorso")});
    p.addOption({QStringLiteral("utente"), QStringLiteral("Utente collegato."), QStringLiteral("nome"),
                 QStringLiteral("Amministratore")});
    p.addOption(
        {QStringLiteral("postazione"), QStringLiteral("Identificativo della postazione."), QStringLiteral("id")});
    p.addOption(
        {QStringLiteral("data-lavoro"), QStringLiteral("Data di lavoro (gg/mm/aaaa)."), QStringLiteral("data")});
    p.addOption({QStringLiteral("senza-finestra"), QStringLiteral("Esegue i passi senza finestra ed esce.")});
}

}  // namespace

int main(int argc, char** argv)
{
    bool schermo = SchermoDisponibile();
    if (schermo) {
        ScegliPiattaforma();
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CartellaRuntimeProvvisoria cartellaRuntime(QStringLiteral("gruvola-menu"));
    QApplication app(argc, argv);
    cartellaRuntime.Togli();
    QApplication::setApplicationName(QStringLiteral("gruvola-menu"));
    QTextStream uscita(stdout);
    QTextStream errori(stderr);
    // A screen was expected but Qt ended up on the headless platform, so the display did not
    // answer. Clearing schermo sends the run down the path without window.
    const bool irraggiungibile = schermo && QGuiApplication::platformName() == QLatin1String("offscreen");
    if (irraggiungibile) schermo = false;

    QStringList argomenti;
    QList<Azione> azioni;
    try {
        // This list keeps the steps in sequence. The parser hands out values by option name, which
        // does not tell whether a --comando came before or after a --lancia.
        azioni = LeggiAzioni(QApplication::arguments(), argomenti);
    } catch (const ErroreRuntime& e) {
        errori << e.descrizione() << Qt::endl;
        return 2;
    }
    QCommandLineParser parser;
    Opzioni(parser);
    // process() ends the program by itself for --help and for an unknown option, so the checks
    // below see a well-formed command line.
    parser.process(argomenti);
    if (!parser.isSet(QStringLiteral("db"))) {
        errori << "Manca il database del menu (--db)" << Qt::endl;
        return 2;
    }

    ImpostazioniMenu imp;
    // The process number keeps apart the default identifiers of menus running together on one
    // machine: process 4321 gives gruvola-4321.
    imp.idMenu = parser.isSet(QStringLiteral("id")) ? parser.value(QStringLiteral("id"))
                                                    : QStringLiteral("gruvola-%1").arg(QApplication::applicationPid());
    if (!IdMenuValido(imp.idMenu)) {
        errori << "Identificativo del menu non valido: \"" << imp.idMenu
               << "\" (ammessi lettere, cifre, punto, trattino e trattino basso, fino a 64)" << Qt::endl;
        return 2;
    }
    imp.fileDbMenu = parser.value(QStringLiteral("db"));
    imp.fileIni = parser.value(QStringLiteral("ini"));
    // Without --programma the executable is looked for beside this one, not in the current
    // directory.
    imp.programma = parser.isSet(QStringLiteral("programma"))
                        ? parser.value(QStringLiteral("programma"))
                        : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("cardello"));
    imp.utente = parser.value(QStringLiteral("utente"));
    imp.postazione = parser.isSet(QStringLiteral("postazione")) ? parser.value(QStringLiteral("postazione"))
                                                                : QSysInfo::machineHostName();
    imp.dataLavoro = parser.isSet(QStringLiteral("data-lavoro"))
                         ? QDate::fromString(parser.value(QStringLiteral("data-lavoro")), QStringLiteral("dd/MM/yyyy"))
                         : QDate::currentDate();
    // fromString gives an invalid date for a text in another format and for a day that does not
    // exist, such as 31/02/2024. Today's date is used just when the option is absent, not as a
    // fallback for a bad one.
    if (!imp.dataLavoro.isValid()) {
        errori << "Data di lavoro non valida: " << parser.value(QStringLiteral("data-lavoro")) << Qt::endl;
        return 2;
    }

    MenuSostitutivo menu(imp);
    const bool dettagli = parser.isSet(QStringLiteral("dettagli"));
    // Connected before Avvia, so that its first line is printed as well. The lambda refers to
    // uscita, which is declared before menu and therefore still exists while menu's destructor
    // stops programs and reports their end.
    QObject::connect(&menu, &MenuSostitutivo::Evento, &app, [&uscita, dettagli](const QString& riga, bool protocollo) {
        if (dettagli || !protocollo) uscita << riga << Qt::endl;
    });
    try {
        menu.Avvia();
    } catch (const ErroreRuntime& e) {
        errori << e.descrizione() << Qt::endl;
        return 1;
    }

    const bool senzaFinestra = parser.isSet(QStringLiteral("senza-finestra")) || !schermo;
    if (senzaFinestra) {
        if (irraggiungibile)
            uscita << "schermo non raggiungibile: esecuzione senza finestra" << Qt::endl;
        else if (!schermo)
            uscita << "nessuno schermo: esecuzione senza finestra" << Qt::endl;
        // exit() has no effect before exec() is running, so the steps start from a zero timer
        // inside the loop. Their result becomes the exit code.
        QTimer::singleShot(0, &app, [&] { QApplication::exit(EseguiSenzaFinestra(menu, azioni)); });
        return QApplication::exec();
    }
    FinestraMenu finestra(menu);
    finestra.show();
    // Failed steps are reported but leave the window open for work by hand, and they do not change
    // the exit code.
    QTimer::singleShot(0, &app, [&] {
        if (EseguiSenzaFinestra(menu, azioni) != 0) errori << "passi non riusciti" << Qt::endl;
    });
    return QApplication::exec();
}
