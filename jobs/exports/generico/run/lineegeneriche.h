#pragma once

#include "frame/files/rigadelimitata.h"
#include "platform/util/currency.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Cursore;
class DbAzienda;

// The lines of the generic movement file: the first line naming the extra
// columns of the three transit tables, and per movement its T line, a D line
// per row and an I line per VAT row, every field followed by TAB, each line
// ending CR LF. The fixed fields are laid out by the tables in the .cpp; every
// other column of a table (in its catalogue order) follows as an extra field.
class LineeGeneriche {
public:
    // Reads the catalogue of MovPnTesFatt, MovPnDettFatt and MovPnIvaFatt.
    LineeGeneriche(DbAzienda& db, const QString& connessione);

    QByteArray PrimaRiga() const;

    // Binds the layouts to the columns of the three cursors.
    void Collega(const Cursore& testate, const Cursore& righe, const Cursore& iva);

    // Each throws ErroreDato for a value the file cannot carry.
    QByteArray RigaT(const Cursore& testate, bool riestrazione, Currency netto, Currency nettoMon) const;
    QByteArray RigaD(const Cursore& righe) const;
    QByteArray RigaI(const Cursore& iva) const;

    // Column names of the fixed fields and of the lines' own keys, by line kind.
    static const QStringList& Note(QChar tipo);

private:
    struct Extra {
        QString nome;
        int tipo = 8;
        int indice = -1;
    };
    struct Tavola {
        QString tabella;
        QChar tipo;
        QList<Extra> extra;
        QList<int> indici;  // of the fixed fields' columns
    };

    QByteArray Riga(const Cursore& cursore, const Tavola& tavola, const QStringList& calcolati) const;
    // The plain form of a column's value; a date's is worked out once per day met.
    QString Testo(const Cursore& cursore, int indice) const;
    void Collega(Tavola& tavola, const Cursore& cursore);

    Tavola m_t, m_d, m_i;
    mutable QHash<qint64, QString> m_date;  // by Julian day
    mutable RigaDelimitata m_riga;          // the line being built, its buffer kept from line to line
};
