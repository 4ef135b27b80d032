/*
 * Answers the general help request: ChiedeUso recognises it from the raw arguments, and MostraUso
 * prints the text and returns the exit code. Neither needs a Qt application object.
 */
#include "app/cardello/usocardello.h"

#include "frame/upgrade/pezziazienda.h"

#include <QString>
#include <cstdio>
#include <cstring>

bool ChiedeUso(int argc, char** argv)
{
    // The count must be exactly two, so that "cardello --togli-presenze --help", with three, goes
    // on to the usage of that command.
    return argc == 2 && std::strcmp(argv[1], "--help") == 0;
}

int MostraUso()
{
    // One arg call fills every %1 in the text, so the command name from ComandoAggiornamento is
    // the same in the synopsis and in the explanation. A further %2 added here would need its own
    // argument.
    const QString testo =
        QStringLiteral(
            "Uso: cardello -M <menu> -P \"<programma> <chiave secondaria>\" -F <lavoro> [-I <file ini>]\n"
            "     %1 [--registro-wal | --giornale-rollback] <file dell'azienda>\n"
            "     %1 \"ODBC;<stringa di connessione dell'azienda>\"\n"
            "     cardello --togli-presenze <file dell'azienda>\n"
            "     cardello --help\n"
            "\n"
            "Programmi di utilità della fatturazione. Si avviano dal menu principale della suite, che passa al "
            "programma:\n"
            "  -M  l'identificativo del menu a cui collegarsi;\n"
            "  -P  la chiave del programma e, dopo uno spazio, la chiave secondaria del lancio;\n"
            "  -F  il lavoro da aprire (per esempio frmCancFat);\n"
            "  -I  il file di inizializzazione della suite.\n"
            "Senza il menu principale in esecuzione i lavori non si possono avviare.\n"
            "\n"
            "%1 aggiunge a un'azienda creata da una versione precedente del programma le tabelle e gli "
            "indici che le mancano (%1 --help per i dettagli).\n"
            "--togli-presenze toglie, con la conferma dell'amministratore, le presenze dei programmi che non sono più "
            "in funzione e che gli altri non tolgono da soli (cardello --togli-presenze --help per i dettagli).\n"
            "--help mostra questo testo.\n")
            .arg(ComandoAggiornamento());
    // The text already ends with a line break, and fputs adds none.
    std::fputs(testo.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}
