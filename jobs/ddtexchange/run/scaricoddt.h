#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// What the DDT export writes: the DDTs not yet transferred up to a date, by
// state (0 all, 1 printed, 2 printed or invoiced) and, when given, by type.
struct SelezioneScaricoDdt {
    QDate finoAl;
    int stato = 0;
    QStringList tipi;
    QString nomeFile;
};

// The DDT export: the selected DDTs with at least one detail row, with their
// expense rows (by `Riga`), detail rows (by `RigDet`) and level rows (linked
// by `RigLiv`, by level), into the DDT exchange file, then marked
// `Trasferito` = "S". A DDT that another job holds (a `LockGest` row of type
// "D" under its key) or that holds a character Windows-1252 cannot carry is
// left out and unmarked, and listed in the closing text.
//
// Unit of atomicity: the run. The file is written beside its target and
// renamed over it only when complete; one transaction then marks exactly the
// DDTs written, committed after the rename. Killed before the rename: the old
// target, no mark; between the rename and the commit: the new file, no mark.
class ScaricoDdt {
public:
    ScaricoDdt(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // Nothing selected: no file touched and nothing answered (the caller says
    // "Non sono presenti elementi in questo archivio"). Otherwise the closing
    // text: "Elaborazione terminata", the file written, "DDT scritti: N,
    // segnati come trasferiti: M", then the DDTs left out and why. When every
    // selected DDT was left out no file is created or replaced. Failures raise
    // ErroreRuntime, with the target and the marks as they were.
    std::optional<QString> Esegui(const SelezioneScaricoDdt& selezione);

    // The condition that selects the DDTs (" Where ..."), on `DdtTest`.
    QString Condizione(const SelezioneScaricoDdt& selezione) const;

    // Called with the export just before its file is put in place.
    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
};
