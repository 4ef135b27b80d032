/*
 * Runs the company upgrade from the command line: the arguments are reduced to one company string
 * and an optional journal choice, which go to AggiornaAzienda, and the steps and outcome come back
 * as printed lines. ChiedeAggiornamento reads the raw arguments and needs no Qt application
 * object, so it can be asked first; EseguiAggiornamentoAzienda then creates its own
 * QCoreApplication. Every command line error returns 2 before AggiornaAzienda is called.
 */
#include "app/cardello/eseguiaggiornamentoazienda.h"

#include "frame/upgrade/aggiornaazienda.h"
#include "frame/upgrade/pezziazienda.h"
#include "platform/data/giornalesqlite.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char* const Opzione = "--aggiorna-azienda";
const QString OpzioneRegistro = QStringLiteral("--registro-wal");
const QString OpzioneRollback = QStringLiteral("--giornale-rollback");

void Scrivi(FILE* flusso, const QString& testo)
{
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid while fputs reads it.
    std::fputs((testo + u'\n').toUtf8().constData(), flusso);
    // Flushed at each line, so that a step shows at once even when the output goes to a pipe or a
    // log.
    std::fflush(flusso);
}

QString Uso()
{
    return QStringLiteral(
               "Uso: %1 [%2 | %3] <file dell'azienda>\n"
               "     %1 \"ODBC;<stringa di connessione dell'azienda>\"\n"
               "Aggiunge all'azienda, creata da una versione precedente del programma, le tabelle e gli indici che le "
               "mancano, in un'unica transazione. Un file dell'azienda (SQLite) va aggiornato con nessun altro "
               "programma aperto su di esso, e prima di modificarlo ne viene tenuta una copia accanto; il file "
               "mantiene il suo giornale.\n"
               "%2: l'azienda è usata da questo solo computer, mai da una cartella di rete: il file passa al "
               "registro WAL.\n"
               "%3: l'azienda sarà aperta dalle postazioni attraverso una cartella di rete: il file passa al giornale "
               "di rollback prima che una postazione lo apra (un file che lo usa già resta com'è).")
        .arg(ComandoAggiornamento(), OpzioneRegistro, OpzioneRollback);
}

}  // namespace

bool ChiedeAggiornamento(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], Opzione) == 0;
}

int EseguiAggiornamentoAzienda(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name and the option that ChiedeAggiornamento has already matched.
    QStringList argomenti = app.arguments().mid(2);
    if (argomenti == QStringList{QStringLiteral("--help")}) {
        Scrivi(stdout, Uso());
        return 0;
    }
    // The options are taken out wherever they stand and however often they are repeated, so they
    // may also follow the company.
    const bool soloQui = argomenti.removeAll(OpzioneRegistro) > 0;
    const bool rete = argomenti.removeAll(OpzioneRollback) > 0;
    if (soloQui && rete) {
        Scrivi(stderr, QStringLiteral("Le opzioni %1 e %2 si escludono: indicarne una sola.\n")
                               .arg(OpzioneRegistro, OpzioneRollback)
                           + Uso());
        return 2;
    }
    // A misspelt option is still in the list and counts as a second argument: "--registro-wall
    // dati.db" leaves two entries and ends with 2.
    if (argomenti.size() != 1 || argomenti.first().trimmed().isEmpty()) {
        Scrivi(stderr, Uso());
        return 2;
    }
    // Stays empty when neither option is given, which is different from asking for either journal.
    std::optional<GiornaleSqlite> giornale;
    if (soloQui) giornale = GiornaleSqlite::Wal;
    if (rete) giornale = GiornaleSqlite::Rollback;
    const QString azienda = argomenti.first().trimmed();
    // This test only chooses the message; the string goes on to AggiornaAzienda as it was typed,
    // apart from the trimming.
    const bool origine = azienda.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive);
    // A connect string may hold a password: it is not repeated.
    Scrivi(stdout, origine ? QStringLiteral("Aggiornamento dell'azienda sull'origine dati ODBC")
                           : QStringLiteral("Aggiornamento dell'azienda ") + azienda);
    try {
        ImpostaProcessoDati();
        const EsitoAggiornamento esito = AggiornaAzienda(
            azienda, [](const QString& passo) { Scrivi(stdout, passo); }, giornale);
        for (const QString& riga : TestoEsito(esito)) Scrivi(stdout, riga);
    } catch (const ErroreRuntime& e) {
        Scrivi(stderr,
               QStringLiteral("Aggiornamento non riuscito (errore %1): %2").arg(e.numero()).arg(e.descrizione()));
        return 1;
    }
    return 0;
}
