#pragma once

#include <QString>

class Avanzamento;
struct ContestoAzienda;

// Production movements from bills of materials of the company `contesto`,
// posted with their progress on `avanzamento`. The staged rows of a source
// movement whose article has a bill (DistBase "1" or "2") are exploded: the
// stock-managed components (DistBase 3) go into a component movement that
// unloads them, each exploded article into a production movement that loads
// it at the sum of its components' values. Each generated header is created
// with its lock ("M", phase "0") in one transaction, its rows are staged
// outside any transaction, then each movement is posted (AggMovMagDaApp) and
// unlocked.
//
// Returns true when both movements were made and posted. The keys of the
// production movement (0 and 0 when none) and of the component movement (the
// source year, number 0 when none) are set whenever the headers exist, also
// when a posting failed: then the result is false, `postaFallita` (when
// given) is set, and the failed movement keeps its lock at the phase from
// which the recovery resumes it. A failed check or explosion shows its
// message and "Impossibile creare i movimenti di Distinta Base" and returns
// false; headers and staged rows already made keep their "0" locks.
bool CreaMovDiBa(const ContestoAzienda& contesto, Avanzamento& avanzamento, const QString& causale,
                 const QString& magazzino, int anno, long numero, const QString& data, int& annoProd, long& numeroProd,
                 int& annoComp, long& numeroComp, const QString& magazzinoAlt, const QString& modo,
                 bool* postaFallita = nullptr);
