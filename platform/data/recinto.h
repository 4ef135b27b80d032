#pragma once

#include "platform/util/errore.h"
#include "platform/util/valoreprovvisorio.h"

#include <atomic>

// The fence of a program that the others took for ended while it still ran
// (its machine suspended, the program stopped, the share out of reach for
// longer than its presence entry allows): the others may have recovered its
// jobs, so it writes nothing more to that company. Its presence entry tells
// it first (presenzapropria.h); its session in the company tells it for sure
// (sessioneazienda.h). The rules of the programs that share a company file:
// docs/recinto.md.

// The error of every write refused by the fence, in Italian, naming how long
// a program may stay still before the others take it for ended.
ErroreRuntime ErroreProgrammaTerminato();
// The error of every write refused once a program stopped itself because it
// could not rewrite its presence entry in `cartella` (`motivo`: what the
// system answered, `numero`: the error's number for it), which the others
// take for ended as they would a stalled one.
ErroreRuntime ErrorePresenzaNonAggiornata(long numero, const QString& cartella, const QString& motivo);

// Whether the fence refuses the writes of a program taken for ended: always,
// unless a test switched it off.
bool RecintoAttivo();

// For the tests: while it lives, this program neither takes itself for
// ended nor checks its session before writing, as a program without the
// fence would, so that a test shows what the fence prevents.
class RecintoSpento {
public:
    RecintoSpento();

private:
    ValoreProvvisorio<std::atomic<bool>> m_attivo;
};
