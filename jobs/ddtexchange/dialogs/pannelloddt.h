#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// What the import dialog's panel shows for a record in hand: its kind
// (`LabTSDL`), a first caption and value (`LabTit1`, `labDet1`) and a second
// (`LabTit2`, `LabDet2`). A text left empty (std::nullopt) keeps what the
// label showed: a detail row of an unknown type names no first value.
struct PannelloDdt {
    QString tipo{};
    std::optional<QString> titolo1{};
    std::optional<QString> dettaglio1{};
    QString titolo2{};
    QString dettaglio2{};
};

// The panel of a record from its letter ("T", "S", "D", "L") and a reader of
// its standard columns.
PannelloDdt PannelloDelRecord(QChar lettera, const std::function<QVariant(const QString&)>& campo);
