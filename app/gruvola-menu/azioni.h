#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One step of a run without window, in the order given on the command line.
struct Azione {
    enum Tipo { Imposta, Lancia, AttendiForm, Comando, AttendiFine };
    Tipo tipo;
    QString valore;
};

// The steps among the arguments: --imposta CHIAVE=VALORE, --lancia LAVORO,
// --attendi-form NOME, --comando PAROLA[=PARAMETRO], --attendi-fine. The
// other arguments are left in `resto`. Raises ErroreRuntime for a step
// without its value.
QList<Azione> LeggiAzioni(const QStringList& argomenti, QStringList& resto);

// The parameter of a command as written after "=": a text, or an array
// "[e0,e1,...]" whose whole-number elements become numbers.
QVariant ParametroComando(const QString& testo);
