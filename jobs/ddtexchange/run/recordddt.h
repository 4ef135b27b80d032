#pragma once

#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "platform/data/dbazienda.h"

#include <QByteArray>
#include <QList>

class Cursore;

// The additional columns of one table: the local columns its record does not
// hold as standard, in the table's own order, with their type codes.
QList<CampoTabella> CampiAggiuntivi(DbAzienda& db, const QString& conn, const TracciatoDdt::Record& record);

// Line 1 of the file: "CampiAgg:" and, for every additional column of the
// four tables, TAB, tag and name, TAB, type code; CR LF.
QByteArray RigaCampiAgg(const QList<QList<CampoTabella>>& aggiuntivi);

// Writes the records of one table from a cursor over it: the letter, then each
// standard and additional field followed by TAB, then CR LF, in Windows-1252.
// A character Windows-1252 cannot hold raises ErroreDato naming the column.
class ScrittoreRecord {
public:
    ScrittoreRecord(const TracciatoDdt::Record& record, QList<CampoTabella> aggiuntivi, const Cursore& cursore);
    QByteArray Riga(const Cursore& cursore) const;

private:
    struct Campo {
        int indice;
        QString nome;
        bool memo;
    };
    QChar m_lettera;
    QList<Campo> m_campi;
};
