#pragma once

#include <QByteArray>
#include <QString>

// Qt's start of a program with windows (the QGuiApplication object) looks
// into the session's runtime folder, which XDG_RUNTIME_DIR names, for the
// files of a sandbox; the programs of the project use it for nothing else
// (the local sockets of the menu link are in the temporary folder, where a
// program finds its menu by the menu's id alone). Where the session names
// none (a console login, su, a service), Qt writes a notice on the error
// output and creates <temporary folder>/runtime-<user>, which outlives the
// program. Made before the application object, this names instead an empty
// folder of the program's own in XDG_RUNTIME_DIR: private (0700) and with a
// name no other program takes, so that several programs of one user never
// share one nor remove another's. Togli, right after the application object
// is made, removes it and unsets the variable again: nothing is left behind
// even by a program killed later, and the programs it starts make their own.
// Where the session names a folder, nothing is done. A failure is written on
// the error output, in Italian; the program goes on, and Qt then takes its
// own folder.
class CartellaRuntimeProvvisoria {
public:
    // `programma` goes in the folder's name.
    explicit CartellaRuntimeProvvisoria(const QString& programma);
    ~CartellaRuntimeProvvisoria();
    CartellaRuntimeProvvisoria(const CartellaRuntimeProvvisoria&) = delete;
    CartellaRuntimeProvvisoria& operator=(const CartellaRuntimeProvvisoria&) = delete;

    void Togli();

private:
    QByteArray m_percorso;  // empty: no folder made, or already removed
};
