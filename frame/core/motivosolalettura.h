#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>

// Why the company of `contesto` cannot be written, in a sentence for the
// user; empty when it can. A company file opened read-only (the file or its
// folder write-protected, or the folder of the presence entries beside it
// not writable by this program) or whose connection refuses writes; a database on
// the server in a read-only session, or whose user may not change the
// journal of the jobs (LockGest), which every job and recovery writes.
// Reads only. A failing read raises ErroreRuntime.
QString MotivoSolaLettura(const ContestoAzienda& contesto);
