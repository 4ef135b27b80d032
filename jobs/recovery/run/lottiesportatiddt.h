#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// The lot rows that a printed DDT exported to "0_RigheDdt" for another
// system, withdrawn when the DDT goes back to the not-printed state.
//
// The rows of one DDT are those with its printed number (NUM_DDT: PreDoc and
// NumDoc, trimmed) and the year of its transport date (DATA; Null when the
// DDT has none), since DDT numbers start again every year. A marker row
// (Partita and Lotto "zzzzzzzzzz") records, while a withdrawal is under way,
// which way was taken: Annullato true when live exported rows are deleted,
// false when one withdrawal row per lot row is written; a withdrawal run
// again after a stop goes the same way, and the restore's header step
// removes the marker. Every statement stands by itself.
class LottiEsportatiDdt {
public:
    explicit LottiEsportatiDdt(const ContestoAzienda& contesto);

    // False, after the notice that says so, when the company has no
    // "0_RigheDdt": the caller stops with its locks kept.
    bool TabellaPresente() const;

    // Withdraws the exported rows of DDT (anno, numRif): deletes the live
    // ones when there are, otherwise writes a withdrawal row for every row of
    // the DDT with both DescPers1 and DescPers3. A DDT without such rows and
    // without a marker leaves the table alone.
    void Ritira(int16_t anno, int32_t numRif);

    // Deletes the marker of DDT (anno, numRif); its other rows stay.
    void TogliSegnaposto(int16_t anno, int32_t numRif);

private:
    struct Ddt {
        QString numero;    // NUM_DDT as an SQL literal
        QString filtro;    // " AND NUM_DDT = ... AND <year of DATA>"
        QVariant data;     // DataInizioTrasp (Null when none)
        QVariant ora;      // OraInizioTrasp
        QVariant vettore;  // Vettore of the header
        QVariant ragSoc;   // RagSocVett
        QVariant targa;    // TargaVett
    };
    Ddt LeggiDdt(int16_t anno, int32_t numRif) const;
    QString Tabella() const;
    QString Booleano(bool valore) const;
    long Esegui(const QString& sql) const;

    ContestoAzienda m_contesto;
};
