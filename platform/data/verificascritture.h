#pragma once

class ErroreRuntime;

// What a company connection checks before it writes (connessione.h), as the
// connection sees it: the fence of a program that the others took for ended
// (recinto.h), which the session of the opening keeps (sessioneazienda.h).
// The connection owns it and calls it; it knows nothing else of it.
class VerificaScritture {
public:
    virtual ~VerificaScritture() = default;

    // Before a write, without reading the company: raises the fence's error
    // when the program is known to have been taken for ended.
    virtual void PrimaDiScrivere() = 0;
    // After a statement on the connection failed with `errore`: raises the
    // fence's error in its place when the program was taken for ended, as
    // PrimaDiScrivere does, and, for a failure that a take-over of the file
    // can cause (a disk error, the file or its journal gone or damaged),
    // also when the program's presence entry is found gone now: removed by
    // another program or by the administrator before the program found out
    // by itself.
    virtual void DopoUnErrore(const ErroreRuntime& errore) = 0;
    // Whether the write transaction about to begin waits for another
    // program's write for as long as another program is seen at work
    // (OsservatorePresenze::AltriAlLavoro), rather than for the connection's
    // busy timeout: the first one of an opening that could not record its
    // session at once.
    virtual bool AttesaSenzaLimite() const = 0;
    // Inside the write transaction just begun on the connection, before its
    // first statement: raises the fence's error when the program was taken
    // for ended; the connection then rolls the transaction back.
    virtual void Verifica() = 0;
};
