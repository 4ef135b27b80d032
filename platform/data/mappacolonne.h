#pragma once

#include "platform/data/catalogo.h"
#include "platform/data/istruzioniriga.h"
#include "platform/data/nomeci.h"
#include "platform/data/valoridb.h"

#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <memory>

class QSqlRecord;

// A table the query reads from, with the name the query uses for it.
struct OrigineRs {
    QString alias;
    std::shared_ptr<const Tabella> tabella;  // null for a subquery or an unknown table
};

// One column of a result.
struct ColonnaRs {
    QString nome;      // as the driver names it
    int origine = -1;  // index into MappaColonne::origini; -1 when unknown (names the column even when not writable)
    int colonnaTabella = -1;  // index into the owning table's columns; -1 for a computed column
    TipoColonna tipo;
    Lettura lettura = Lettura::Diretta;

    bool Scrivibile() const { return origine >= 0 && colonnaTabella >= 0; }
};

// The columns of a result with their origin, and the lookup of a column by
// bare name or by "Table.Column" / "Alias.Column", without regard to case.
// Built once per opened query.
class MappaColonne {
public:
    static std::shared_ptr<const MappaColonne> Costruisci(const QSqlRecord& record, const QString& sql,
                                                          Catalogo& catalogo, Dialetto dialetto);
    // Whether results described by `a` and `b` get the same map: the same
    // columns, each with the same name, type and table. What else a driver
    // describes (the precision of a sum, the size of a text) leaves the map as it is.
    static bool StessaForma(const QSqlRecord& a, const QSqlRecord& b);

    // The index of the column; -1 when the result has no such column. The
    // names asked are remembered by their text's address (see Cercato).
    int Indice(const QString& nome) const;
    // The column of `origine` that holds column `colonnaTabella` of its table; -1 when not in the result.
    int IndiceDi(int origine, int colonnaTabella) const;

    QList<ColonnaRs> colonne;
    QList<OrigineRs> origini;
    bool composta = false;  // grouped, distinct or united rows: not written back
    // The statements that wrote rows back through recordsets of this shape,
    // kept for the next rows (the map is shared by every query of the shape).
    mutable IstruzioniRiga::Note istruzioni;

private:
    bool Espandi(const QSqlRecord& record, const QString& sql, Catalogo& catalogo);
    void DaDriver(const QSqlRecord& record, Catalogo& catalogo);
    void Completa(const QSqlRecord& record, Dialetto dialetto);
    void Registra(const QString& chiave, int indice);

    int Cerca(const QString& nome) const;

    // A name asked before, held so that its text stays where it is: the same
    // data pointer and size then mean the same text. Every recordset of the
    // shape shares the map, and the program asks its columns by names whose
    // text stays (literals, the column names of another map), so most
    // look-ups of a run end here without hashing the name.
    struct Cercato {
        QString nome;
        int indice = -1;
    };
    mutable std::array<Cercato, 128> m_cercati;
    QHash<NomeCI, int> m_indice;
    QSet<NomeCI> m_qualificatori;
    QSet<NomeCI> m_nomiDoppi;
};
