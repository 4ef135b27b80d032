#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>

// The key of a journal row as the live marks name it: the kind trimmed and
// upper-cased (rows written by other programs may pad it or hold it in lower
// case), the year, the number and the time the row was written (Ora, to the
// second). With the time a mark names one row and not the document: a
// program that keeps the mark of a row it has deleted does not make the
// next row of the same document, written by another program, look alive.
struct ChiaveLavoro {
    QString tipo;
    int anno = 0;
    long numReg = 0;
    QString ora;  // yyyyMMddhhmmss; empty for a row without time

    static ChiaveLavoro Di(const QString& tipo, int anno, long numReg, const QDateTime& ora);

    // A stable 64-bit digest of the whole key (the same in every program and
    // every run), FNV-1a of the UTF-8 text "TIPO|anno|numero|ora" whatever the
    // parts hold: the place of its byte in the marks file beside a SQLite
    // company, and the key in the presence entries.
    quint64 Impronta() const;
    // A stable 32-bit digest of kind, year and time ("TIPO|anno|ora" folded to
    // 32 bits): with the number, the two keys of the advisory lock on PostgreSQL.
    qint32 ImprontaTipoAnno() const;

    bool operator==(const ChiaveLavoro&) const = default;
};

size_t qHash(const ChiaveLavoro& chiave, size_t seme = 0);
