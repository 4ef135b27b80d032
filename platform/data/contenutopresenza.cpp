/*
 * Turns a presence entry into text and back. Testo builds the body of "name value" lines first,
 * then puts before it one line with the body's length and digest; DaTesto checks that line against
 * the bytes and only then reads the body, name by name. The two must agree on each name and
 * encoding, because DaTesto skips a name it does not know without a sign.
 */
#include "platform/data/contenutopresenza.h"

#include "platform/util/improntafnv.h"

#include <QList>
#include <QUrl>

namespace {

// Holds one blank, so DaTesto, which splits the first line at blanks, gets it as two of its four
// fields and joins them again.
constexpr char kIntestazione[] = "cardello-presenza 1";

// 255 gives "00000000000000ff": the width is fixed, as a quint64 never takes more than 16
// hexadecimal digits.
QByteArray Esadecimale(quint64 valore)
{
    return QByteArray::number(valore, 16).rightJustified(16, '0');
}

// A text value on one line: its UTF-8 bytes, with blanks, line ends and
// everything but letters, digits and "-._~" written as %XX.
QByteArray Codifica(const QString& valore)
{
    return QUrl::toPercentEncoding(valore);
}

QString Decodifica(const QByteArray& valore)
{
    return QUrl::fromPercentEncoding(valore);
}

}  // namespace

QByteArray ContenutoPresenza::Testo() const
{
    QByteArray corpo;
    // The value must hold no line end, since DaTesto cuts the body at each one; texts therefore go
    // through Codifica.
    const auto riga = [&corpo](const char* nome, const QByteArray& valore) {
        corpo += nome;
        corpo += ' ';
        corpo += valore;
        corpo += '\n';
    };
    riga("contatore", QByteArray::number(contatore));
    riga("periodo", QByteArray::number(periodo));
    riga("host", Codifica(processo.host));
    riga("macchina", Codifica(processo.macchina));
    riga("pid", QByteArray::number(processo.pid));
    riga("avvio", Codifica(processo.avvio));
    riga("utente", Codifica(processo.utente));
    riga("postazione", Codifica(processo.postazione));
    riga("esclusiva", esclusiva ? "1" : "0");
    riga("marche", marche ? "1" : "0");
    riga("via", Codifica(via));
    riga("nomevia", Codifica(nomeVia));
    riga("blocchi", blocchi ? "1" : "0");
    riga("byte", bloccoByte ? "1" : "0");
    // One line for each key. A QSet has no fixed order, so equal entries may give different texts
    // and digests.
    for (const quint64 chiave : lavori) riga("lavoro", Esadecimale(chiave));
    for (const quint64 chiave : prese) riga("presa", Esadecimale(chiave));
    return QByteArray(kIntestazione) + ' ' + QByteArray::number(corpo.size()) + ' ' + Esadecimale(ImprontaFnv(corpo))
           + '\n' + corpo;
}

ContenutoPresenza ContenutoPresenza::DaTesto(const QByteArray& testo)
{
    ContenutoPresenza contenuto;
    // Stays false through each early return below, so Tiene and Prende answer true for every key
    // of a refused text.
    contenuto.leggibile = false;
    const qsizetype finePrima = testo.indexOf('\n');
    if (finePrima < 0) return contenuto;
    const QList<QByteArray> prima = testo.left(finePrima).split(' ');
    if (prima.size() != 4 || prima.at(0) + ' ' + prima.at(1) != kIntestazione) return contenuto;
    // What follows the text it declares is left of a longer text before it,
    // rewritten in place: not part of the entry.
    const QByteArrayView resto = QByteArrayView(testo).sliced(finePrima + 1);
    bool ok = false;
    const qsizetype lunghezza = prima.at(2).toLongLong(&ok);
    // Tested before first(), which must not be asked for more bytes than there are. A text cut
    // short stops here.
    if (!ok || lunghezza < 0 || lunghezza > resto.size()) return contenuto;
    const QByteArrayView corpo = resto.first(lunghezza);
    // A digest that is not hexadecimal converts to 0, which could equal a real one, so ok is
    // tested too.
    if (prima.at(3).toULongLong(&ok, 16) != ImprontaFnv(corpo) || !ok) return contenuto;
    for (const QByteArray& linea : corpo.toByteArray().split('\n')) {
        const qsizetype spazio = linea.indexOf(' ');
        // The body ends with a line end, so the last piece of the split is empty and is passed
        // over here.
        if (spazio < 0) continue;
        const QByteArray nome = linea.left(spazio);
        const QByteArray valore = linea.mid(spazio + 1);
        // A repeated name overwrites the earlier value, except "lavoro" and "presa", which add to
        // their sets. A name that is absent leaves the field's default.
        if (nome == "contatore")
            contenuto.contatore = valore.toULongLong();
        else if (nome == "periodo")
            contenuto.periodo = valore.toInt();
        else if (nome == "host")
            contenuto.processo.host = Decodifica(valore);
        else if (nome == "macchina")
            contenuto.processo.macchina = Decodifica(valore);
        else if (nome == "pid")
            contenuto.processo.pid = valore.toLongLong();
        else if (nome == "avvio")
            contenuto.processo.avvio = Decodifica(valore);
        else if (nome == "utente")
            contenuto.processo.utente = Decodifica(valore);
        else if (nome == "postazione")
            contenuto.processo.postazione = Decodifica(valore);
        else if (nome == "esclusiva")
            contenuto.esclusiva = valore == "1";
        else if (nome == "marche")
            contenuto.marche = valore == "1";
        else if (nome == "via")
            contenuto.via = Decodifica(valore);
        else if (nome == "nomevia")
            contenuto.nomeVia = Decodifica(valore);
        else if (nome == "blocchi")
            contenuto.blocchi = valore == "1";
        else if (nome == "byte")
            contenuto.bloccoByte = valore == "1";
        else if (nome == "lavoro")
            contenuto.lavori.insert(valore.toULongLong(nullptr, 16));
        else if (nome == "presa")
            contenuto.prese.insert(valore.toULongLong(nullptr, 16));
    }
    contenuto.leggibile = true;
    return contenuto;
}
