/*
 * Runs the command-line steps one after the other and keeps the key of the last launch for the
 * steps that follow it. The waits spin local event loops, so the menu goes on serving its programs
 * meanwhile; a QApplication must therefore exist. A step that cannot be done raises ErroreRuntime,
 * which ends the run with 1 and leaves the remaining steps undone. main calls it with a window
 * open as well.
 */
#include "app/gruvola-menu/senzafinestra.h"

#include "app/gruvola-menu/menusostitutivo.h"
#include "platform/menusocket/protocollomenu.h"
#include "platform/util/errore.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <optional>

namespace {

// Limit for each single wait, not for the whole run: two waits in a row may take up to two
// minutes.
constexpr int kAttesaMassimaMs = 60000;

// Asks the program to announce its windows until it announces `nomeForm`.
void AttendiForm(MenuSostitutivo& menu, const QString& chiaveSec, const QString& nomeForm)
{
    bool annunciata = false;
    QEventLoop attesa;
    const auto collegamento = QObject::connect(
        &menu, &MenuSostitutivo::FormAnnunciata, &attesa, [&](const QString& chiave, const QString& nome) {
            // Announcements from other launches and of other windows are passed over; the form
            // name is matched without regard to case.
            if (chiave == chiaveSec && nome.compare(nomeForm, Qt::CaseInsensitive) == 0) {
                annunciata = true;
                attesa.quit();
            }
        });
    const QDeadlineTimer scadenza(kAttesaMassimaMs);
    QTimer sollecito;
    sollecito.setInterval(300);
    // A command that fails on a link the program closed meanwhile leaves the
    // wait to the program's end; any other failure ends the wait and is
    // raised after the event loop, never through it.
    std::optional<ErroreRuntime> fallito;
    QObject::connect(&sollecito, &QTimer::timeout, &attesa, [&] {
        // Checked at each tick, so the wait also ends when the program is gone. The missing
        // announcement then becomes the error raised below.
        if (!menu.InEsecuzione(chiaveSec) || scadenza.hasExpired()) {
            attesa.quit();
            return;
        }
        // A program just launched may not have connected yet; the next tick, 300 ms later, looks
        // again.
        if (!menu.Collegato(chiaveSec)) return;
        // Stopped during the command, so that no tick can send a second one while the first is
        // pending.
        sollecito.stop();
        try {
            menu.InviaComando(chiaveSec, QStringLiteral("preppassaa"), QString());
        } catch (const ErroreRuntime& e) {
            if (!menu.Collegato(chiaveSec)) {
                sollecito.start();
                return;
            }
            fallito = e;
            attesa.quit();
            return;
        }
        if (!annunciata) sollecito.start();
    });
    sollecito.start();
    if (!annunciata) attesa.exec();
    QObject::disconnect(collegamento);
    // A failure no longer matters if the window was announced in the meantime.
    if (fallito && !annunciata) throw *fallito;
    if (!annunciata)
        throw ErroreRuntime(0, QStringLiteral("Il programma %1 non ha aperto la finestra %2").arg(chiaveSec, nomeForm));
}

// Presses a button of the program's job window; a window still loading is
// pressed again once the menu has served the program for a moment, as the
// program may be waiting for the menu's answers to finish loading.
void Premi(MenuSostitutivo& menu, const QString& chiaveSec, const QVariant& parametro)
{
    const QDeadlineTimer scadenza(kAttesaMassimaMs);
    // The answer itself tells whether to go on: a text that starts with FinestraInCaricamento asks
    // for another try, any other answer ends the loop.
    while (menu.InviaComando(chiaveSec, QStringLiteral("premi"), parametro)
               .toString()
               .startsWith(ProtocolloMenu::FinestraInCaricamento)) {
        if (scadenza.hasExpired() || !menu.InEsecuzione(chiaveSec))
            throw ErroreRuntime(0,
                                QStringLiteral("Il programma %1 non ha finito di caricare la finestra per premere %2")
                                    .arg(chiaveSec, parametro.toString()));
        // A local loop instead of a sleep: for 100 ms the menu can handle the requests that the
        // loading window may depend on.
        QEventLoop attesa;
        QTimer::singleShot(100, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
}

void AttendiFine(MenuSostitutivo& menu, const QString& chiaveSec)
{
    // A program that has already ended will not emit ProgrammaTerminato again, and waiting for it
    // would use up the full limit.
    if (menu.InEsecuzione(chiaveSec)) {
        QEventLoop attesa;
        QObject::connect(&menu, &MenuSostitutivo::ProgrammaTerminato, &attesa, [&](const QString& chiave) {
            if (chiave == chiaveSec) attesa.quit();
        });
        QTimer::singleShot(kAttesaMassimaMs, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
    // The loop ends on the signal or on the timer alike, so the state is asked again to tell an
    // ended program from an expired wait.
    if (menu.InEsecuzione(chiaveSec))
        throw ErroreRuntime(0, QStringLiteral("Il programma %1 non è terminato").arg(chiaveSec));
    if (!menu.TerminatoRegolarmente(chiaveSec))
        throw ErroreRuntime(0, QStringLiteral("Il programma %1 si è interrotto in modo anomalo").arg(chiaveSec));
}

}  // namespace

int EseguiSenzaFinestra(MenuSostitutivo& menu, const QList<Azione>& azioni)
{
    QTextStream errori(stderr);
    QString ultimoLancio;
    try {
        for (const Azione& a : azioni) {
            switch (a.tipo) {
            case Azione::Imposta: {
                const qsizetype uguale = a.valore.indexOf(QLatin1Char('='));
                // Refuses a text without "=" and one that starts with it, such as "=5". "A="
                // passes and stores an empty value; "A=B=C" stores "B=C" under A.
                if (uguale < 1) throw ErroreRuntime(5, QStringLiteral("Parametro senza valore: %1").arg(a.valore));
                menu.ImpostaParametro(a.valore.left(uguale), a.valore.mid(uguale + 1));
                break;
            }
            case Azione::Lancia: ultimoLancio = menu.Lancia(a.valore); break;
            case Azione::AttendiForm: AttendiForm(menu, ultimoLancio, a.valore); break;
            case Azione::Comando: {
                const qsizetype uguale = a.valore.indexOf(QLatin1Char('='));
                const QString parola = uguale < 0 ? a.valore : a.valore.left(uguale);
                const QVariant parametro =
                    uguale < 0 ? QVariant(QString()) : ParametroComando(a.valore.mid(uguale + 1));
                // premi goes through Premi for its retries while the window loads; the other words
                // are sent once and their answer is seen just in the protocol lines.
                if (parola.compare(QLatin1String("premi"), Qt::CaseInsensitive) == 0)
                    Premi(menu, ultimoLancio, parametro);
                else
                    menu.InviaComando(ultimoLancio, parola, parametro);
                break;
            }
            case Azione::AttendiFine: AttendiFine(menu, ultimoLancio); break;
            }
        }
    } catch (const ErroreRuntime& e) {
        errori << "gruvola-menu: " << e.descrizione() << Qt::endl;
        return 1;
    }
    return 0;
}
