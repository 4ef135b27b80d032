#pragma once

#include "frame/files/codiciusati.h"
#include "jobs/exports/generico/run/codicimovimento.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <unordered_set>

class AnagraficheRifiutate;
class FileUscita;
class RapportoNonTrasferiti;

// The master records the exported movements use, for the master-tables file
// beside the movement file: per table a description line ("Tabella:", name,
// column count, each column's name and type code) and a line per row, every
// value followed by TAB (Null empty, dates "dd/mm/yyyy", each CR LF of a text
// written "ç§"). Tables in a fixed order; rows fetched in batches of at most
// 80 codes (27 accounts) and written in key order.
struct TabelleGeneriche {
    CodiciUsati pianoConti;  // group, ledger, account
    CodiciUsati causali;
    CodiciUsati monete;
    CodiciUsati centriDiCosto;
    CodiciUsati banche;
    CodiciUsati pagamenti;
    CodiciUsati pagTipi;
    CodiciUsati tabIva;

    // Adds the codes of one movement, table by table.
    void Unisci(const CodiciMovimento& movimento);
    // Every code of the movement, as a master record key: the table, then the code's parts.
    static QList<QStringList> Anagrafiche(const CodiciMovimento& movimento);

    // Writes the file's content into `file`, a batch of rows at a time, so
    // that only the batch in hand is held. A row holding a value the file
    // cannot carry is left out, reported ("Tabella PianoConti 06 01 000001")
    // and refused, so that the movements that need it are held back.
    void Scrivi(FileUscita& file, const ContestoAzienda& contesto, RapportoNonTrasferiti& rapporto,
                AnagraficheRifiutate& rifiutate) const;

    // A folded code's hash, FNV-1a over its UTF-16 bytes: codes are short,
    // and the run looks a dozen of them up for every movement.
    struct HashCodice {
        size_t operator()(const QString& codice) const noexcept;
    };
    // The codes already held, in CodiciMovimento's folded form, per table:
    // a movement's codes are mostly held already, and are then passed over
    // without being joined and folded again.
    std::array<std::unordered_set<QString, HashCodice>, CodiciMovimento::NumeroTabelle> tenuti;

    // The name of the master-tables file: a final ".txt" (any case) becomes
    // "Tab.txt"; a name without it gets "Tab.txt" added.
    static QString NomeFile(const QString& nomeMovimenti);
};
