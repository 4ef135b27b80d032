/*
 * Turns stored values into the text that the record layouts take. Centesimi supplies the digits of
 * an amount and NumeriDbl puts the sign in front of them. A customer's name is chosen by Nome,
 * which may split it through ElabCognoNome, and BloccoNome then writes the result in the layout
 * that matches the split.
 */
#include "jobs/exports/zucchetti/run/formatizucchetti.h"

#include "frame/files/formativalori.h"
#include "frame/files/tracciato.h"

namespace FormatiZucchetti {

bool Uguale(const QString& valore, const char* codice)
{
    return valore.compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

QString DataZeriSeVuoto(const QVariant& data)
{
    return FormatoValori::Data(data, QStringLiteral("yyyyMMdd"), QStringLiteral("00000000"));
}

QString NumeriInt(qint64 numero)
{
    return numero == 0 ? QString() : QString::number(numero);
}

QString NumeriDbl(Currency valore)
{
    if (valore.isZero()) return QString();
    const qint64 centesimi = FormatoValori::UnitaMinori(valore, 2);
    const QString cifre = Centesimi(valore);
    // When rounding leaves zero hundredths the sign comes from the value itself, so -0.004 gives
    // "-000" and not "000".
    return (centesimi < 0 || (centesimi == 0 && valore < Currency())) ? QStringLiteral("-") + cifre : cifre;
}

QString Centesimi(Currency valore)
{
    if (valore.isZero()) return QString();
    const qint64 centesimi = FormatoValori::UnitaMinori(valore, 2);
    return QString::number(centesimi < 0 ? -centesimi : centesimi).rightJustified(3, u'0');
}

void ElabCognoNome(const QString& descr, QString& cogno, QString& nome)
{
    // The separators are tried by kind, not by position: "A B-C" splits at the hyphen into "A B"
    // and "C", although the blank comes first.
    qsizetype posizione = descr.indexOf(u'-');
    if (posizione < 0) posizione = descr.indexOf(u'_');
    if (posizione < 0) posizione = descr.indexOf(u' ');
    if (posizione < 0) {
        cogno = descr;
        nome.clear();
        return;
    }
    cogno = descr.left(posizione);
    nome = descr.mid(posizione + 1);
}

}  // namespace FormatiZucchetti

#include "jobs/exports/zucchetti/run/datizucchetti.h"

namespace FormatiZucchetti {

NomeCliente Nome(const ClienteZucchetti& c)
{
    NomeCliente n;
    n.nome = c.ragSoc.trimmed().isEmpty() ? c.descrizione : (c.ragSoc + u' ' + c.ragSoc2).trimmed();
    const bool persona = !c.statoGiuridAssente && !Uguale(c.statoGiurid, "G");
    // A person's name without hyphen or underscore stays whole, so the split at a blank in
    // ElabCognoNome is not reached from here.
    if (persona && (n.nome.contains(u'-') || n.nome.contains(u'_'))) {
        n.intero = false;
        ElabCognoNome(n.nome, n.cognome, n.primoNome);
    }
    return n;
}

QByteArray BloccoNome(const NomeCliente& nome, const TracciatoFisso& intero, const TracciatoFisso& diviso)
{
    // Layout and values must agree: one field for a whole name, two for a split one.
    RecordFisso blocco(nome.intero ? intero : diviso);
    if (nome.intero) {
        blocco << nome.nome;
    } else {
        blocco << nome.cognome << nome.primoNome;
    }
    return blocco.Risultato();
}

QString ContoConTrattini(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return gruppo + u'-' + mastro + u'-' + conto;
}

}  // namespace FormatiZucchetti
