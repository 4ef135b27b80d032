#pragma once

#include <QString>

// What the stock engine shows the user besides messages and progress (which
// its runs report on the Avanzamento they are given): the error report of a
// movement row and the wait display of the bill-of-materials explosion. The
// program installs the windows (a dialog library beside the engine); tests
// install a recorder. Without either (a program with no screen) the error
// report goes through the message service, which never waits for a window
// nobody can see; the wait display shows nothing.

// The error report of a movement row: title, error text and the fifteen
// values beside their captions, already formatted, in the order of the
// captions "Movimento Numero:" ... "Prezzo in Euro".
struct DatiErrAggMov {
    QString titolo;
    QString testo;
    QString valori[15];
};

class FinestreMagazzino {
public:
    virtual ~FinestreMagazzino() = default;
    // Shows the report modally; returns when the user pressed "Prosegui".
    virtual void MostraErrAggMov(const DatiErrAggMov& dati) = 0;
    // The wait display of the explosion: opened, showing an article, closed.
    virtual void ApriCreaDiba() = 0;
    virtual void ArticoloCreaDiba(const QString& articolo, const QString& descrizione) = 0;
    virtual void ChiudiCreaDiba() = 0;
};

// The installed windows; none installed: a set that shows nothing.
FinestreMagazzino& Finestre();
void ImpostaFinestreMagazzino(FinestreMagazzino* finestre);
// The error report as one notice of the message service: the title, each
// datum after its caption, then the error text, with the one button "Prosegui".
void MostraErrAggMovComeMessaggio(const DatiErrAggMov& dati);
