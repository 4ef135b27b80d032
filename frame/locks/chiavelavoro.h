#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// The key of a journal row as the live marks name it: the kind trimmed and
// upper-cased (rows written by other programs may pad it or hold it in lower
// case), the year and the number.
struct ChiaveLavoro {
    QString tipo;
    int anno = 0;
    long numReg = 0;

    static ChiaveLavoro Di(const QString& tipo, int anno, long numReg);

    // A stable 64-bit digest of the whole key (the same in every program and
    // every run): the place of its byte in the marks file beside a SQLite company.
    quint64 Impronta() const;
    // A stable 32-bit digest of kind and year: with the number, the two keys
    // of the advisory lock on PostgreSQL.
    qint32 ImprontaTipoAnno() const;

    bool operator==(const ChiaveLavoro&) const = default;
};

size_t qHash(const ChiaveLavoro& chiave, size_t seme = 0);
