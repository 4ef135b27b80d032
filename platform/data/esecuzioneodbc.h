#pragma once

#include "platform/data/lettoreodbc.h"
#include "platform/util/dialetto.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class MappaColonne;
class QSqlQuery;

// A statement Qt's ODBC driver prepared and ran once, run again straight on
// its statement handle. At every run Qt's driver binds each value into
// buffers it makes anew and describes every column of the result again;
// here the values are bound with the same ODBC types Qt's driver gives them,
// into buffers the statement keeps, and the columns Qt described at the
// first run serve every later one (the schema does not change under a kept
// statement: the connection forgets them when it changes it). The same
// handle runs the next text of a query written with its values whose
// columns are those of the first (EseguiTesto).
class EsecuzioneOdbc {
public:
    // For `query`, prepared and just run by Qt's ODBC driver, described as
    // the statement's own result; null for a query of another driver. The
    // query, whose handle this runs on, is kept as long as this.
    static std::unique_ptr<EsecuzioneOdbc> Di(std::shared_ptr<QSqlQuery> query, Dialetto dialetto);
    ~EsecuzioneOdbc();
    EsecuzioneOdbc(const EsecuzioneOdbc&) = delete;
    EsecuzioneOdbc& operator=(const EsecuzioneOdbc&) = delete;

    // Whether every one of `valori` binds here as Qt's driver binds it (a
    // moment, whose precision only Qt's driver knows, or a value of another
    // type does not: that run goes through Qt).
    static bool Legabili(const QList<QVariant>& valori);
    // Runs the statement with `valori`; `dopoUnComando`: its text begins
    // with a command whose result comes first and is passed over. A failure
    // raises the driver's diagnostic, the statement closed.
    void Esegui(const QList<QVariant>& valori, bool dopoUnComando);
    // Runs the text `sql` in place of the statement, as Esegui runs it: for
    // a query whose text differs from the first one's only in values that do
    // not change its columns.
    void EseguiTesto(const QString& sql, bool dopoUnComando);
    // Whether the rows of the last run are still being read (not yet Chiudi).
    bool InLettura() const { return m_inLettura; }
    // The columns of the result, as Qt described them.
    const QSqlRecord& Record() const { return m_record; }
    // The reader of the rows of the run; null where the statement gives none.
    std::unique_ptr<LettoreOdbc> Lettore() const;
    long RigheToccate() const;
    // Ends the run's rows.
    void Chiudi();

    // The column map of the statement's rows, kept with it by the
    // connection once built (its columns do not change).
    std::shared_ptr<const MappaColonne> mappa;

private:
    struct Valore {
        QString testo;
        QByteArray byte;
        union {
            int intero;
            unsigned int senzaSegno;
            short corto;
            unsigned short cortoSenzaSegno;
            qlonglong lungo;
            qulonglong lungoSenzaSegno;
            double reale;
            float realeCorto;
            bool booleano;
            unsigned char data[16];
        } numero;
        long long indicatore = 0;
    };

    EsecuzioneOdbc(std::shared_ptr<QSqlQuery> query, void* connessione, void* istruzione, bool unicode,
                   Dialetto dialetto);
    void Lega(int indice, const QVariant& valore);
    // Past the run's call that returned `esito`: to the statement's own
    // result, whose columns must be the described ones.
    void Eseguita(short esito, bool dopoUnComando);
    // Raises the driver's diagnostic of the failed call, the statement closed.
    [[noreturn]] void Fallita();

    std::shared_ptr<QSqlQuery> m_query;
    void* m_connessione;
    void* m_istruzione;
    QSqlRecord m_record;
    LettoreOdbc::Forme m_forme;
    bool m_unicode;
    bool m_inOgniOrdine;
    Dialetto m_dialetto;
    std::vector<Valore> m_valori;
    bool m_inLettura = true;  // Qt's driver has just run it
};
