/*
 * Checks the WAV image that GeneraTono builds in memory, header fields first and then single
 * samples, and the way ScegliSuono turns a setting string into a kind of sound. Nothing is played:
 * the tests read bytes and compare fields.
 */
#include "frame/dialogs/suona.h"
#include "platform/util/errore.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Reads a little-endian number by starting from its last byte: 9D 08 gives 8, then 8 * 256 + 157 =
// 2205.
quint32 Intero(const QByteArray& dati, int posizione, int byte)
{
    quint32 valore = 0;
    for (int i = byte - 1; i >= 0; --i) valore = (valore << 8) | static_cast<quint8>(dati.at(posizione + i));
    return valore;
}

TEST(GeneraTono, IntestazioneEDimensioni)
{
    const QByteArray tono = GeneraTono(-440.0f, 200);
    // 200 ms at 11025 samples per second, one byte each, is 2205 bytes; the 44 of the header make
    // 2249.
    const quint32 n = 2205;
    ASSERT_EQ(tono.size(), 2249);
    EXPECT_EQ(tono.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 2249 - 8 = 2205 + 36.
    EXPECT_EQ(Intero(tono, 4, 4), n + 36);
    EXPECT_EQ(tono.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(Intero(tono, 16, 4), 16u);
    EXPECT_EQ(Intero(tono, 20, 2), 1u);
    EXPECT_EQ(Intero(tono, 22, 2), 1u);
    EXPECT_EQ(Intero(tono, 24, 4), 11025u);
    EXPECT_EQ(Intero(tono, 28, 4), 11025u);
    EXPECT_EQ(Intero(tono, 32, 2), 1u);
    EXPECT_EQ(Intero(tono, 34, 2), 8u);
    EXPECT_EQ(tono.mid(36, 4), "data");
    EXPECT_EQ(Intero(tono, 40, 4), n);
}

TEST(GeneraTono, Campioni)
{
    const QByteArray silenzio = GeneraTono(0.0f, 50);
    ASSERT_EQ(silenzio.size(), 44 + 551);
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 128 and not 0. 50 ms give
    // 551.25 samples, cut to 551.
    EXPECT_EQ(silenzio.mid(44), QByteArray(551, char(128)));

    // 220.5 samples round half to even; a quarter period per sample.
    const QByteArray quarti = GeneraTono(-2756.25f, 20);
    ASSERT_EQ(quarti.size(), 44 + 220);
    EXPECT_EQ(static_cast<quint8>(quarti.at(44)), 128);
    // 2756.25 is a quarter of 11025, so sample 1 stands at the sine's peak, turned down to 0 by
    // the negative frequency; sample 5, at byte 49, is one period later.
    EXPECT_EQ(static_cast<quint8>(quarti.at(45)), 0);
    EXPECT_EQ(static_cast<quint8>(quarti.at(49)), 0);

    // A sine of exactly 1 would give 256: it stays at the top of a byte.
    EXPECT_EQ(static_cast<quint8>(GeneraTono(2756.25f, 1).at(45)), 255);
}

TEST(GeneraTono, DurataTroppoLungaEUnOverflow)
{
    try {
        GeneraTono(440.0f, 200000);
        // Reached only when nothing was thrown.
        FAIL() << "nessun errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 6);
    }
}

TEST(Suona, SceltaDaBeepCome)
{
    struct Caso {
        QString beepCome;
        SceltaSuono::Tipo tipo;
        double frequenza;
        long durata;
        QString file;
    };
    // The sign picks the kind: above zero a Beep, zero or below a Tono. A missing duration becomes
    // 20, and text that is no number is taken as a file path.
    const QList<Caso> casi = {
        {"", SceltaSuono::Sistema, 0, 0, ""},
        {"440;100", SceltaSuono::Beep, 440, 100, ""},
        {"440", SceltaSuono::Beep, 440, 20, ""},
        {"-440;200", SceltaSuono::Tono, -440, 200, ""},
        {"0;50", SceltaSuono::Tono, 0, 50, ""},
        {"/usr/share/sounds/avviso.wav", SceltaSuono::File, 0, 0, "/usr/share/sounds/avviso.wav"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.beepCome.toStdString());
        const SceltaSuono s = ScegliSuono(c.beepCome);
        EXPECT_EQ(s.tipo, c.tipo);
        EXPECT_EQ(s.frequenza, c.frequenza);
        EXPECT_EQ(s.durata, c.durata);
        EXPECT_EQ(s.file, c.file);
    }
}

}  // namespace
