#pragma once

#include "bench/ledger/ratesql.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The plain SQL of the ledger transfer, shared by the benches that set the
// ledger's engines against it.

// The company open for one timed run: a copy of the generated file,
// installed as the program's company.
struct Copia {
    Copia(const QString& base, const QString& file) : m_file(file)
    {
        QFile::remove(file);
        QFile::copy(base, file);
        conn = db.ApriConnessione(file);
        installata.emplace(db, conn);
    }
    ContestoAzienda Contesto() { return {&db, conn, db.DialettoConn(conn), ggMenuClient}; }
    ~Copia()
    {
        installata.reset();
        db.ChiudiConnessione(conn);
        QFile::remove(m_file);
    }
    QList<long> Numeri(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        QList<long> numeri;
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            numeri << UtilComuni::ConvNumero(rs.Value(nome, rs.Fields(nome).first().nome));
        return numeri;
    }
    long Numero(const QString& sql) { return Numeri(sql).value(0); }
    QList<QVariantList> Righe(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        const qsizetype colonne = rs.Fields(nome).size();
        QList<QVariantList> righe;
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            QVariantList riga;
            for (int i = 0; i < colonne; ++i) riga << rs.ValueNullAt(nome, i);
            righe << riga;
        }
        return righe;
    }
    long Esegui(const QString& sql) { return db.Execute(conn, sql); }

    DbAzienda db;
    QString conn;
    QString m_file;
    std::optional<AziendaInstallata> installata;
};

// "(columns) SELECT columns" of a table, with %1 standing for NumReg in the SELECT.
QString Colonne(DbAzienda& db, const QString& conn, const QString& tabella);

// The open items of a registration as the engine writes them: one row per
// instalment of its payment terms, with the same columns, the customer row
// (RigReg 1) and the header giving the references; due date, instalment and
// amounts computed in C++ from the terms read once per run.
QString ScadenzaSql(int anno, long numRegSorgente, long numReg, int rata, const RataSql& r, const TerminiSql& termini);

// The menu of a bench company of `anno` (user "BENCH", its accounting year,
// posting mode `contFatt`, no open items of the posting's own), installed as
// the program's menu with the company's currency "EUR" at 2 decimals.
void InstallaMenuBench(MenuProva& menu, int anno, const QString& contFatt);

// The plain SQL of the transfer of every transit registration of `anno`:
// per registration, in one transaction, the renumbered copies, the
// progressives, the open items of its payment terms and the source deletes;
// then the source headers.
void TrasferimentoSql(Copia& c, int anno);
