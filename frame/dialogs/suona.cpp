/*
 * Turns the sound setting into an audible signal. ScegliSuono() reads the text and fills a
 * SceltaSuono without playing anything, and Suona() acts on that choice. Tones are built in memory
 * by GeneraTono() and fed to the external player through its standard input, which blocks the
 * caller, while a sound file is played by a detached process.
 */
#include "frame/dialogs/suona.h"

#include "frame/forms/impostazioni_form.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace {

constexpr qint32 kCampioniAlSecondo = 11025;

// Writes the lowest byte first, as the WAVE header needs: 11025 is 0x2B11, so four bytes come out
// as 11 2B 00 00.
void AggiungiIntero(QByteArray& dati, quint32 valore, int byte)
{
    for (int i = 0; i < byte; ++i) dati.append(static_cast<char>((valore >> (8 * i)) & 0xFF));
}

// Rounds to the nearest whole number, halves to even.
qint64 ArrotondaPari(double valore)
{
    return static_cast<qint64>(std::nearbyint(valore));
}

// A decimal comma is accepted as well as a point, so "0,5" is a number. Empty text is not one.
bool Numero(const QString& testo)
{
    bool ok = false;
    QString t = testo.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.toDouble(&ok);
    return ok;
}

// Plays a WAVE image through the system's sound player; returns when it has
// ended. Without a player the system beep stands in for it.
void SuonaImmagine(const QByteArray& immagine)
{
    const QString lettore = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (lettore.isEmpty()) {
        QApplication::beep();
        return;
    }
    QProcess processo;
    processo.start(lettore, {QStringLiteral("-q"), QStringLiteral("-")});
    if (!processo.waitForStarted()) return;
    processo.write(immagine);
    // Closing the input tells the player that the sound is complete; without it the player would
    // go on waiting for data and the wait below would not end with the tone.
    processo.closeWriteChannel();
    processo.waitForFinished();
}

void SuonaFile(const QString& file)
{
    const QString lettore = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    // Does not wait for the sound to end. Without a player nothing is heard: the beep stands in
    // for tones only.
    if (!lettore.isEmpty()) QProcess::startDetached(lettore, {QStringLiteral("-q"), file});
}

}  // namespace

SceltaSuono ScegliSuono(const QString& beepCome)
{
    SceltaSuono scelta;
    if (UtilComuni::Vuoto(beepCome)) return scelta;
    // Only the first semicolon splits the text: "800;200" gives 800 and 200, "800" leaves the
    // duration empty. The split comes before the number test, so a file name too is taken only up
    // to a semicolon.
    const qsizetype pv = beepCome.indexOf(QLatin1Char(';'));
    const QString a = pv < 0 ? beepCome : beepCome.left(pv);
    QString b = pv < 0 ? QString() : beepCome.mid(pv + 1);
    if (!Numero(a)) {
        scelta.tipo = SceltaSuono::File;
        scelta.file = a;
        return scelta;
    }
    if (b.isEmpty()) b = QStringLiteral("20");
    if (UtilComuni::ConvCurrency(a) > Currency()) {
        scelta.tipo = SceltaSuono::Beep;
        // A beep has whole hertz and milliseconds, halves going to the even number (440.5 becomes
        // 440); the tone branch below keeps the fraction of its frequency.
        scelta.frequenza = static_cast<double>(ArrotondaPari(UtilComuni::ConvDouble(a)));
        scelta.durata = static_cast<long>(ArrotondaPari(UtilComuni::ConvDouble(b)));
    } else {
        scelta.tipo = SceltaSuono::Tono;
        scelta.frequenza = UtilComuni::ConvSingle(a);
        scelta.durata = UtilComuni::ConvNumero(b);
    }
    return scelta;
}

void Suona()
{
    const SceltaSuono scelta = ScegliSuono(gsBeepCome);
    switch (scelta.tipo) {
    case SceltaSuono::Sistema: QApplication::beep(); break;
    case SceltaSuono::Beep:
    // Both kinds share one generator and differ only in how ScegliSuono() converted their numbers.
    case SceltaSuono::Tono: SuonaImmagine(GeneraTono(static_cast<float>(scelta.frequenza), scelta.durata)); break;
    case SceltaSuono::File: SuonaFile(scelta.file); break;
    }
}

QByteArray GeneraTono(float frequenza, long durata)
{
    // Multiplied in 64 bits so that the range test sees the true product. The longest duration
    // accepted is 194783 ms; one more millisecond passes the 32-bit limit and throws.
    const qint64 prodotto = static_cast<qint64>(durata) * kCampioniAlSecondo;
    if (prodotto > std::numeric_limits<qint32>::max() || prodotto < std::numeric_limits<qint32>::min()) {
        throw ErroreRuntime(6, QStringLiteral("Overflow"), QStringLiteral("GeneraTono"));
    }
    // One byte per sample: 20 ms give 220.5, rounded to 220 samples. A negative duration gives
    // none, leaving a valid header with no sound.
    const qint64 n = std::max<qint64>(0, ArrotondaPari(prodotto / 1000.0));

    QByteArray immagine;
    immagine.reserve(static_cast<qsizetype>(44 + n));
    immagine.append("RIFF");
    // The size field leaves out the first eight bytes of the image: 44 + n - 8.
    AggiungiIntero(immagine, static_cast<quint32>(n + 36), 4);
    immagine.append("WAVEfmt ");
    AggiungiIntero(immagine, 16, 4);
    AggiungiIntero(immagine, 1, 2);
    AggiungiIntero(immagine, 1, 2);
    AggiungiIntero(immagine, kCampioniAlSecondo, 4);
    // Bytes per second equal samples per second only because a sample is one byte on one channel;
    // changing width or channels means changing this field and the next two together.
    AggiungiIntero(immagine, kCampioniAlSecondo, 4);
    AggiungiIntero(immagine, 1, 2);
    AggiungiIntero(immagine, 8, 2);
    immagine.append("data");
    AggiungiIntero(immagine, static_cast<quint32>(n), 4);

    // The arctangent of 1 is a quarter of pi, so this is two pi.
    const double dueP = 8.0 * std::atan(1.0);
    const double f = static_cast<double>(frequenza);
    for (qint64 i = 0; i < n; ++i) {
        // Maps the sine from -1..1 to 0..256 around the midpoint 128, the silence of 8-bit
        // samples. A frequency of 0 gives 128 throughout.
        const double campione =
            std::floor((std::sin(dueP * f * static_cast<double>(i) / kCampioniAlSecondo) + 1.0) * 128.0);
        // A sine of exactly 1 would give 256, one more than a byte holds: it is kept at the top, 255.
        immagine.append(static_cast<char>(static_cast<quint8>(std::min(255.0, campione))));
    }
    return immagine;
}
