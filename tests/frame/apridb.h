/*
 * Gives each test a temporary suite folder with a fresh company database and the globals that
 * point to it. A test writes its INI with Scrivi, calls Apri, and reads the outcome from
 * gsNomeConn, directly or through Aperto. The frame is set up before all this and torn down after
 * it.
 */
#pragma once

#include "frame/startup/apridatabase.h"
#include "frame/startup/globaliavvio.h"
#include "platform/data/dbazienda.h"
#include "tests/frame/ambienteframe.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// A suite INI and company databases in a folder of their own, with the
// program as the start-up leaves it before the database is opened.
class ApriDb : public AmbienteFrame {
protected:
    void SetUp() override
    {
        AmbienteFrame::SetUp();
        precedente = QDir::currentPath();
        // The INI files name the database folder as plain "dati", which is resolved against the
        // current directory.
        QDir::setCurrent(cartella.path());
        QDir().mkpath(QStringLiteral("dati"));
        CreaDb(QStringLiteral("dati/azienda.db"));
        gsIniFile = cartella.filePath(QStringLiteral("velmar.ini"));
        gsIniFile2.clear();
        gsNomeDBAzie = QStringLiteral("azienda.db");
        gsConnectDBAzie.clear();
        gsNomeConn.clear();
    }
    void TearDown() override
    {
        if (!gsNomeConn.isEmpty() && !gsNomeConn.startsWith(QStringLiteral("Err:"))) db.ChiudiConnessione(gsNomeConn);
        // Leaves the temporary folder before its destructor removes it.
        QDir::setCurrent(precedente);
        gsIniFile.clear();
        gsIniFile2.clear();
        AmbienteFrame::TearDown();
    }

    static void CreaDb(const QString& file)
    {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("creadb"));
            d.setDatabaseName(file);
            ASSERT_TRUE(d.open());
            QSqlQuery(d).exec(QStringLiteral("CREATE TABLE Prova (Codice VARCHAR PRIMARY KEY)"));
            // Where the company records the openings through a network folder: none here.
            QSqlQuery(d).exec(QStringLiteral("CREATE TABLE AperturaInRete (Host VARCHAR PRIMARY KEY, Ora TIMESTAMP)"));
        }
        // The block above has ended the handle and its queries; Qt expects none in use when a
        // connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("creadb"));
    }

    void Scrivi(const QString& nome, const QString& testo)
    {
        QFile f(cartella.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(testo).replace(QLatin1String("\n"), QLatin1String("\r\n")).toUtf8());
    }

    // A result of 0 does not prove that the database is open: an error may stand in gsNomeConn as
    // "Err: " and a number.
    int Apri()
    {
        return ApriDatabase(QStringLiteral("velmar.ini"), db, gsNomeConn,
                            cartella.filePath(QStringLiteral("inst.ini")));
    }

    bool Aperto() const { return !gsNomeConn.isEmpty() && !gsNomeConn.startsWith(QStringLiteral("Err:")); }

    QTemporaryDir cartella;
    QString precedente;
    // Declared after cartella, so it is destroyed before the folder is removed.
    DbAzienda db;
};
