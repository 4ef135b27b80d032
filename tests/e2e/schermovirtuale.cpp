/*
 * Drives a private X server through command line tools and judges the pictures taken from it.
 * Avvia must succeed first: it learns the display number that Ambiente hands to every tool and to
 * the program under test. Finestra then gives the window identifier that Premi and Immagine take.
 * A picture goes from xwd's bytes through DaXwd to a QImage, which Esamina reduces to a few
 * figures for Dipinta to judge and Descrizione to print. Tool failures come back as empty or null
 * values, not as exceptions.
 */
#include "tests/e2e/schermovirtuale.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

namespace {

// ProgrammiMancanti looks these up, so a tool newly used below belongs here too.
const char* const kProgrammiSchermo[] = {"Xvfb", "xdotool", "xwd"};

// Runs one of the screen's tools and gives its standard output; empty when
// it failed or did not end within `attesaMs`.
QByteArray Strumento(const QProcessEnvironment& ambiente, const QString& programma, const QStringList& argomenti,
                     int attesaMs = 15000)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programma, argomenti);
    // This is also false when the program could not start; killing it then does nothing.
    if (!p.waitForFinished(attesaMs)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    // The exit code means something only after a normal exit, hence the order of the two checks.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

// The fields of an XWD file's header (version 7), each a 32-bit number
// written most significant byte first.
enum CampoXwd {
    // Values are positions in 32-bit words: BytePerRiga, 12, starts at byte 48.
    DimensioneIntestazione = 0,
    Versione = 1,
    Formato = 2,
    Larghezza = 4,
    Altezza = 5,
    OrdineByte = 7,
    BitPerPixel = 11,
    BytePerRiga = 12,
    MascheraRosso = 14,
    MascheraVerde = 15,
    MascheraBlu = 16,
    NumeroColori = 19,
    // Not a field but their count: the fixed part takes 25 x 4 = 100 bytes.
    NumeroCampi = 25
};

// Counts the zero bits below the mask: 0x00ff0000 gives 16. A zero mask gives 0, and testing for
// it keeps the loop from running forever.
int Spostamento(quint32 maschera)
{
    int n = 0;
    while (maschera && !(maschera & 1u)) {
        maschera >>= 1;
        ++n;
    }
    return n;
}

// A true-colour picture of 32 bits a pixel, as xwd writes a window of a 24-bit screen.
QImage DaXwd(const QByteArray& dati)
{
    // Must come before any use of `campo`, which reads without checking bounds.
    if (dati.size() < NumeroCampi * 4) return {};
    const auto campo = [&dati](int i) { return qFromBigEndian<quint32>(dati.constData() + i * 4); };
    if (campo(Versione) != 7 || campo(Formato) != 2 || campo(BitPerPixel) != 32) return {};
    const int larghezza = int(campo(Larghezza));
    const int altezza = int(campo(Altezza));
    const qsizetype perRiga = campo(BytePerRiga);
    // Pixels follow the header, whose stated size includes the window's name, and a colour table
    // of 12 bytes an entry: 104 bytes and 256 colours put them at 104 + 3072 = 3176.
    const qsizetype inizio = qsizetype(campo(DimensioneIntestazione)) + qsizetype(campo(NumeroColori)) * 12;
    // A row may be padded beyond its pixels, so rows are stepped by `perRiga` and not by the
    // width.
    if (larghezza <= 0 || altezza <= 0 || perRiga < larghezza * 4 || dati.size() < inizio + perRiga * altezza)
        return {};
    const bool primoMeno = campo(OrdineByte) == 0;  // LSBFirst
    const quint32 maschere[] = {campo(MascheraRosso), campo(MascheraVerde), campo(MascheraBlu)};
    QImage immagine(larghezza, altezza, QImage::Format_RGB32);
    for (int y = 0; y < altezza; ++y) {
        const char* riga = dati.constData() + inizio + perRiga * y;
        auto* destinazione = reinterpret_cast<QRgb*>(immagine.scanLine(y));
        for (int x = 0; x < larghezza; ++x) {
            const quint32 v =
                primoMeno ? qFromLittleEndian<quint32>(riga + x * 4) : qFromBigEndian<quint32>(riga + x * 4);
            int canali[3];
            for (int c = 0; c < 3; ++c) {
                const quint32 m = maschere[c];
                // The channel's highest value, used to stretch it to 0-255: with a 5-bit mask it
                // is 31, and 16 becomes 16 x 255 / 31 = 131. A zero mask gives 0 instead of a
                // division by zero.
                const quint32 massimo = m >> Spostamento(m);
                canali[c] = massimo ? int(((v & m) >> Spostamento(m)) * 255 / massimo) : 0;
            }
            destinazione[x] = qRgb(canali[0], canali[1], canali[2]);
        }
    }
    return immagine;
}

}  // namespace

SchermoVirtuale::~SchermoVirtuale()
{
    if (m_server.state() != QProcess::NotRunning) {
        // Asked to end first, so that the server can remove its own lock and socket; it is killed
        // after five seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

QString SchermoVirtuale::ProgrammiMancanti()
{
    QStringList mancanti;
    for (const char* programma : kProgrammiSchermo) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(programma)).isEmpty())
            mancanti << QString::fromLatin1(programma);
    }
    return mancanti.join(QStringLiteral(", "));
}

bool SchermoVirtuale::Avvia()
{
    // The server takes the first free display and writes its number on its
    // standard output: tests run side by side each get their own.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // Descriptor 1 is the standard output, kept apart from the warnings on standard error.
    // -noreset matters because each tool connects and leaves, and the server would otherwise reset
    // after its last client. Depth 24 suits DaXwd.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(15000)) {
        m_errore = QStringLiteral("Xvfb non si avvia: ") + m_server.errorString();
        return false;
    }
    QDeadlineTimer limite(30000);
    // Waits for a whole line, so a number is not read half written, and gives up early if the
    // server ends.
    while (!m_server.canReadLine() && !limite.hasExpired() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(500);
    const QString numero = QString::fromLatin1(m_server.readLine()).trimmed();
    bool ok = false;
    // Only checks that the line is a number; the text itself is used, "99" giving ":99".
    numero.toInt(&ok);
    if (!ok) {
        m_errore = QStringLiteral("Xvfb non ha indicato lo schermo: ")
                   + QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
        return false;
    }
    m_display = QLatin1Char(':') + numero;
    return true;
}

QProcessEnvironment SchermoVirtuale::Ambiente() const
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), m_display);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Keeps toolkits that prefer Wayland from opening their windows on the user's own desktop.
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return ambiente;
}

QString SchermoVirtuale::Finestra(const QString& titolo, int attesaMs) const
{
    QDeadlineTimer limite(attesaMs);
    // Searches at least once, even with a wait of 0; the limit is checked between searches, so a
    // slow one can overrun it.
    do {
        const QByteArray trovate =
            Strumento(Ambiente(), QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titolo});
        const QString prima = QString::fromLatin1(trovate).section(u'\n', 0, 0).trimmed();
        if (!prima.isEmpty()) return prima;
        QThread::msleep(100);
    } while (!limite.hasExpired());
    return {};
}

bool SchermoVirtuale::Premi(const QString& finestra, const QString& tasti) const
{
    QProcess p;
    p.setProcessEnvironment(Ambiente());
    // One xdotool run does both steps: --sync waits for the focus before the keys go to the
    // focused window. Strumento would not do here, as its empty result does not tell success from
    // failure.
    p.start(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), finestra, QStringLiteral("key"), tasti});
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QImage SchermoVirtuale::Immagine(const QString& finestra) const
{
    return DaXwd(
        Strumento(Ambiente(), QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), finestra}));
}

// Reads pixels as QRgb, so the picture must have 32 bits a pixel, as those of DaXwd do. A null one
// leaves all figures at zero, which Dipinta rejects.
Pittura Esamina(const QImage& immagine)
{
    Pittura p;
    if (immagine.isNull()) return p;
    QHash<QRgb, int> conteggi;
    for (int y = 0; y < immagine.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int x = 0; x < immagine.width(); ++x) {
            // Forces the alpha byte, so that it cannot split one colour into several counts.
            const QRgb colore = riga[x] | 0xff000000u;
            ++conteggi[colore];
            if (qGray(colore) < 96) ++p.scuri;
        }
    }
    p.colori = int(conteggi.size());
    int massimo = 0;
    for (auto c = conteggi.cbegin(); c != conteggi.cend(); ++c) {
        // On a tie the first colour met stays, and QHash has no fixed order.
        if (c.value() <= massimo) continue;
        massimo = c.value();
        p.dominante = c.key();
    }
    p.quotaDominante = double(massimo) / (double(immagine.width()) * immagine.height());
    return p;
}

bool Dipinta(const Pittura& pittura, QRgb sfondo)
{
    // A light background is required, so an all-black window cannot pass. 60% background with 250
    // dark pixels passes; the same with 10 does not, for lack of text.
    return qGray(sfondo) > 160 && (pittura.dominante | 0xff000000u) == (sfondo | 0xff000000u)
           && pittura.quotaDominante >= 0.4 && pittura.scuri >= 20;
}

QString Descrizione(const Pittura& pittura)
{
    // Alpha is masked off to leave six hex digits: "12 colori, il 60% del colore #f0f0f0, 250
    // punti scuri".
    return QStringLiteral("%1 colori, il %2% del colore #%3, %4 punti scuri")
        .arg(pittura.colori)
        .arg(qRound(pittura.quotaDominante * 100))
        .arg(pittura.dominante & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(pittura.scuri);
}
