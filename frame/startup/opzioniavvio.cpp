/*
 * Turns the argument list into one command line and splits that line back into the options. The
 * two functions fit together: the quotes added by the first keep a value with blanks whole for the
 * second.
 */
#include "frame/startup/opzioniavvio.h"

#include "platform/util/utilcomuni.h"

QString RigaComando(const QStringList& argomenti)
{
    QStringList parti;
    // The program's name is skipped. An empty argument becomes "" so that it does not vanish in
    // the join.
    for (const QString& a : argomenti.mid(1))
        parti << (a.contains(QLatin1Char(' ')) || a.isEmpty() ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parti.join(QLatin1Char(' '));
}

OpzioniAvvio LeggiOpzioniAvvio(const QString& rigaComando)
{
    const auto opzione = [&rigaComando](const char* lettera) {
        return UtilComuni::OpzioneComando(rigaComando, QString::fromLatin1(lettera)).trimmed();
    };
    OpzioniAvvio o;
    o.idMenu = opzione("M");
    o.chiavePrg = opzione("P");
    // "ART 12 X" gives the key "ART" and the secondary key "12 X"; without a blank the secondary
    // key stays empty.
    const qsizetype blank = o.chiavePrg.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        o.chiaveSecPrg = o.chiavePrg.mid(blank + 1);
        o.chiavePrg = o.chiavePrg.left(blank);
    }
    o.lavoro = opzione("F");
    o.fileIni = opzione("I");
    return o;
}
