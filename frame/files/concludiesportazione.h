#pragma once

#include <QString>
#include <functional>

class Esportazione;
class RapportoNonTrasferiti;

// The end that every export run shares. When the run wrote no movement
// (every selected one was refused), no file is created or replaced and
// nothing is marked: the old files, whose movements are already marked,
// stay as they were. Otherwise `primaDellaConclusione` sees the export, the
// files are put in place with their marks (Esportazione::Concludi) and the
// rows whose marks could not be committed are listed after
// `prefissoNonAggiornati`. Either way the report gets its summary: each file
// written, and how many `unita` ("Movimenti") were written and marked, so
// that the user sees what a re-extraction would recover. Answers the closing
// message. Failures raise ErroreRuntime.
QString ConcludiEsportazione(Esportazione& esportazione, RapportoNonTrasferiti& rapporto, qsizetype scritti,
                             const QString& unita, const QString& prefissoNonAggiornati,
                             const std::function<void(Esportazione&)>& primaDellaConclusione = {});
