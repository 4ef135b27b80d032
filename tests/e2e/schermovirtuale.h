#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A virtual X screen (Xvfb) for the tests that look at the program's real
// windows: it finds a window by its title, presses keys in it as a user does
// (xdotool, through the XTEST extension) and takes its picture from the X
// server (xwd), which is what the screen shows, not what Qt believes it drew.
class SchermoVirtuale {
public:
    SchermoVirtuale() = default;
    ~SchermoVirtuale();
    SchermoVirtuale(const SchermoVirtuale&) = delete;
    SchermoVirtuale& operator=(const SchermoVirtuale&) = delete;

    // The programs the screen needs that are not installed, named; empty
    // when every one is there.
    static QString ProgrammiMancanti();

    // Starts the server on a free display; false, with the reason in
    // Errore(), when it did not start.
    bool Avvia();
    QString Errore() const { return m_errore; }
    // The environment of a program that opens its windows on this screen.
    QProcessEnvironment Ambiente() const;

    // The first window in sight whose title matches the regular expression,
    // waited for up to `attesaMs`; empty when none came.
    QString Finestra(const QString& titolo, int attesaMs) const;
    // Gives the window the keyboard and presses the keys ("alt+e", "Return").
    bool Premi(const QString& finestra, const QString& tasti) const;
    // The window's picture as the X server holds it; null when it cannot be taken.
    QImage Immagine(const QString& finestra) const;

private:
    QProcess m_server;
    QString m_display;
    QString m_errore;
};

// What a window's picture shows.
struct Pittura {
    int colori = 0;      // distinct colours
    QRgb dominante = 0;  // the colour most pixels have
    double quotaDominante = 0;
    int scuri = 0;  // dark pixels: text
};
Pittura Esamina(const QImage& immagine);
// Whether a picture is that of a painted dialog: most of it the background
// of the program's windows (`sfondo`, light), with dark text on it. A window
// never painted shows black, or what lay below it.
bool Dipinta(const Pittura& pittura, QRgb sfondo);
// What a picture shows, in words for a failure.
QString Descrizione(const Pittura& pittura);
