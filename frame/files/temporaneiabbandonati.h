#pragma once

#include <QDateTime>
#include <QString>

// The temporary files of an output file are named ".<name>.XXXXXX.tmp" beside
// it. A run that was killed leaves its own there. Removes those named after
// `destinazione` that were last written before `inizio` and that no living run
// holds (each run holds a lock on its temporary file until it is renamed or
// removed); the others, and every other file, are left alone.
void RimuoviTemporaneiAbbandonati(const QString& destinazione, const QDateTime& inizio);

// Takes the lock that tells RimuoviTemporaneiAbbandonati a temporary file is in
// use; answers the descriptor to close when done with it, -1 when it could not
// be taken.
int BloccaTemporaneo(const QString& temporaneo);
