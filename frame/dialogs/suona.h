#pragma once

#include <QByteArray>
#include <QString>

// The warning tone of the message dialog, as the INI key "BeepCome" asks:
// empty = the system beep; "f;d" with f > 0 = a beep of f Hz for d ms (20 ms
// when d is missing); f of 0 or less = a sine tone generated in memory; any
// other text names a sound file played in the background.
struct SceltaSuono {
    enum Tipo { Sistema, Beep, Tono, File } tipo = Sistema;
    double frequenza = 0;
    long durata = 0;
    QString file;
};

SceltaSuono ScegliSuono(const QString& beepCome);
void Suona();
// A WAVE image (PCM, one channel, 11025 samples per second, 8 bits) of a sine
// tone of `frequenza` Hz lasting `durata` ms. A duration whose product with
// the sample rate does not fit 32 bits raises an overflow error.
QByteArray GeneraTono(float frequenza, long durata);
