#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/nomeci.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

struct ArgContabMovPn;

// A row of the transfer's source as its page reads it: the columns of a
// header that the transfer uses and those of one of its rows, with the row's
// TabIva RevCharge, by name without regard to case.
class RigaSorgente {
public:
    RigaSorgente(std::shared_ptr<const QHash<NomeCI, int>> colonne, QList<QVariant> valori);
    // As RecDat::Value: Null reads as an empty text.
    QVariant Value(const QString& colonna) const;
    // As RecDat::ValueNull: Null stays Null.
    QVariant ValueNull(const QString& colonna) const;

private:
    std::shared_ptr<const QHash<NomeCI, int>> m_colonne;
    QList<QVariant> m_valori;
};

// A source registration of a page: its header and its rows in RigReg order
// (none for a header without rows).
struct RegistrazioneSorgente {
    int anno = 0;
    long numReg = 0;
    std::optional<RigaSorgente> testata;
    std::vector<RigaSorgente> righe;
};

// The source headers of a transfer (ArgContabMovPn: year and NumReg range),
// a page at a time in key order, each with its rows, in one statement kept
// prepared, its values bound: a run over a whole year holds one page however
// large the year, and a transfer of a registration or two, as the posting
// run makes for each invoice, reads its source in one round trip.
class PaginaTrasferimento {
public:
    static constexpr int Testate = 500;

    PaginaTrasferimento(const ContestoAzienda& contesto, const ArgContabMovPn& a);
    // Reads the headers after `dopo` (from the first when none); true when
    // the page is full, and more may follow it.
    bool Leggi(std::optional<long> dopo);
    const std::vector<RegistrazioneSorgente>& Registrazioni() const { return m_registrazioni; }

private:
    QString Sql(bool dopo) const;

    ContestoAzienda m_contesto;
    const ArgContabMovPn& m_a;
    std::shared_ptr<const QHash<NomeCI, int>> m_colonne;
    std::vector<RegistrazioneSorgente> m_registrazioni;
};
